// The programs' tray icons on real hosts: gtk-sni-tray-standalone with status-notifier-watcher,
// xfce4-panel's Status Tray, and tint2's XEmbed tray beside a watcher that has no host. Each
// test has a desktop and, through session_bus_main.cpp, a session bus of its own; what the hosts
// ask of the items is read from a monitor on that bus.
#include "bus_monitor.h"
#include "bus_test_support.h"
#include "tests/support/test_desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// gtk-sni-tray-standalone --bottom: a 30-pixel bar along the bottom, its first icon at the left.
constexpr int kBarIconX = 15;
constexpr int kBarIconY = kHeight - 15;
// The panel of kPanelConfig: 30 pixels along the bottom, the Status Tray its one plugin.
constexpr int kPanelIconX = 12;
constexpr int kPanelIconY = kHeight - 15;
constexpr const char* kAboutCaption = "^Veltrane - ";
// The square around an icon spot looked at for the drawn icon, and how many of its pixels
// must differ from the bar for the icon to count as drawn.
constexpr int kIconHalf = 8;
constexpr int kIconPixels = 32;

const char* kPanelConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class TrayHosts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_peer.IsOpen()) << "no session bus";
        ASSERT_TRUE(m_monitor.IsMonitoring()) << "the bus refused a monitor";
        TestDesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        m_desktop = std::make_unique<CTestDesktop>(options);
        ASSERT_TRUE(m_desktop->Start()) << m_desktop->Error();
        m_loop.Add(m_peer);
    }
    void TearDown() override {
        // The programs' own logs go with the desktop: a sanitizer's report in them fails here.
        for (const char* program : {"kestrune", "tarvello"}) {
            std::string log = m_desktop ? LogOf(program) : std::string();
            EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << program << ": " << log;
            EXPECT_EQ(log.find("runtime error"), std::string::npos) << program << ": " << log;
        }
    }

    static std::string Bin(const char* program) {
        return std::string(VELTRANE_BIN_DIR) + "/" + program;
    }

    CTestProcess* Spawn(const std::vector<std::string>& argv,
                        const std::vector<std::string>& env = {}) {
        CTestProcess* process = m_desktop->Spawn(argv, env);
        EXPECT_NE(process, nullptr) << argv[0];
        return process;
    }

    bool HasOwner(const char* name) {
        DBusError error;
        dbus_error_init(&error);
        bool owned = dbus_bus_name_has_owner(m_peer.Connection(), name, &error);
        dbus_error_free(&error);
        return owned;
    }

    std::string WatcherProperty(const char* name) {
        MessagePtr reply =
            Call(m_loop, m_peer, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                 "org.freedesktop.DBus.Properties", "Get", [&](DBusMessageIter* iter) {
                     const char* interfaceName = "org.kde.StatusNotifierWatcher";
                     dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &interfaceName);
                     dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &name);
                 });
        return Describe(reply.get());
    }

    // A watcher alone, as some other program of the session may have started it.
    bool StartWatcher() {
        m_watcher = Spawn({"status-notifier-watcher"});
        return m_watcher != nullptr &&
               CTestDesktop::WaitUntil([&] { return HasOwner("org.kde.StatusNotifierWatcher"); });
    }

    bool StartGtkHost() {
        m_host = Spawn({"gtk-sni-tray-standalone", "--bottom"});
        return m_host != nullptr && CTestDesktop::WaitUntil([&] {
                   return WatcherProperty("IsStatusNotifierHostRegistered") == "<true>";
               });
    }

    bool StartXfcePanel() {
        std::string config = m_desktop->MakeFolder("panel-config");
        std::string channels = config + "/xfce4/xfconf/xfce-perchannel-xml";
        std::filesystem::create_directories(channels);
        std::ofstream(channels + "/xfce4-panel.xml") << kPanelConfig;
        // xfconfd reads the panel's settings from its own XDG_CONFIG_HOME; it is started here
        // rather than by the bus, whose environment is not the test's.
        std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config};
        if (Spawn({"/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"}, env) == nullptr ||
            !CTestDesktop::WaitUntil([&] { return HasOwner("org.xfce.Xfconf"); })) {
            return false;
        }
        m_panel = Spawn({"xfce4-panel", "--disable-wm-check"}, env);
        return m_panel != nullptr;
    }

    // The program's own item on the bus, once it has taken its name.
    std::string ItemOf(pid_t pid) {
        std::string prefix = "org.kde.StatusNotifierItem-" + std::to_string(pid) + "-";
        std::string found;
        CTestDesktop::WaitUntil([&] {
            MessagePtr names = Call(m_loop, m_peer, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "ListNames");
            std::string text = Describe(names.get());
            std::size_t at = text.find(prefix);
            if (at == std::string::npos) {
                return false;
            }
            found = text.substr(at, text.find('"', at) - at);
            return true;
        });
        return found;
    }

    std::string Layout(const std::string& item) {
        return Describe(
            Call(m_loop, m_peer, item, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                 LayoutArguments(
                     0, -1, {"label", "toggle-type", "toggle-state", "x-veltrane-default", "type"}))
                .get());
    }

    std::string ItemProperty(const std::string& item, const char* name) {
        MessagePtr reply =
            Call(m_loop, m_peer, item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties",
                 "Get", [&](DBusMessageIter* iter) {
                     const char* interfaceName = "org.kde.StatusNotifierItem";
                     dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &interfaceName);
                     dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &name);
                 });
        return Describe(reply.get());
    }

    CTestProcess* StartKestrune() {
        CTestProcess* kestrune = Spawn({Bin("kestrune")}, {"VELTRANE_AUDIO=null"});
        EXPECT_TRUE(kestrune && WaitMapped(kestrune->Pid())) << "kestrune's window";
        return kestrune;
    }

    bool WaitMapped(pid_t pid) {
        return CTestDesktop::WaitUntil([&] {
            return !m_desktop->FindWindows(WindowSearch::Pid, std::to_string(pid), true).empty();
        });
    }

    // A menu the host opened: an override-redirect window big enough for the seven entries.
    std::optional<ShownWindow> HostMenu(int minHeight) {
        std::optional<ShownWindow> menu;
        CTestDesktop::WaitUntil([&] {
            for (const ShownWindow& shown : m_desktop->UnmanagedWindows()) {
                if (shown.place.width >= 80 && shown.place.height >= minHeight) {
                    menu = shown;
                }
            }
            return menu.has_value();
        });
        return menu;
    }

    bool AboutBoxShown() {
        return CTestDesktop::WaitUntil([&] {
            return !m_desktop->FindWindows(WindowSearch::Name, kAboutCaption, true).empty();
        });
    }

    // The host has drawn an icon at the spot: enough of the square around it differs from the
    // bar's own colour, read halfway along the bar where no icon goes. A click before then may
    // find no icon there to take it.
    bool IconDrawnAt(int x, int y) {
        return CTestDesktop::WaitUntil([&] {
            std::optional<std::uint32_t> bar = m_desktop->RootPixel(kWidth / 2, y);
            std::optional<Surface> spot = m_desktop->CaptureArea(
                ScreenRect{x - kIconHalf, y - kIconHalf, 2 * kIconHalf, 2 * kIconHalf});
            if (!bar || !spot) {
                return false;
            }
            int differing = 0;
            for (int row = 0; row < spot->Height(); ++row) {
                for (int column = 0; column < spot->Width(); ++column) {
                    differing += ((spot->Pixel(column, row) ^ *bar) & 0xFFFFFFu) != 0 ? 1 : 0;
                }
            }
            return differing >= kIconPixels;
        });
    }

    // The program's icon docked in an XEmbed tray: its window carries the program's class.
    bool XEmbedIconShown(const char* program) {
        return !m_desktop->FindWindows(WindowSearch::Class, std::string("^") + program + "$", true)
                    .empty();
    }

    // The screen once its drawing has come to rest, kept under the artifacts.
    void Shot(const std::string& name) {
        std::optional<Surface> screen = m_desktop->CaptureWhen(ScreenRect{0, 0, kWidth, kHeight});
        if (screen) {
            CTestDesktop::SaveArtifact(*screen, "tray-hosts/" + name);
        }
    }

    std::string LogOf(const char* program) {
        std::ifstream file(m_desktop->LogOf(program));
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    CTestPeer m_peer;
    CTestLoop m_loop;
    CBusMonitor m_monitor;
    std::unique_ptr<CTestDesktop> m_desktop;
    CTestProcess* m_watcher = nullptr;
    CTestProcess* m_host = nullptr;
    CTestProcess* m_panel = nullptr;
};

TEST_F(TrayHosts, GtkSniTrayHasKestrunesWholeMenuAtRegistrationAndShowsItOnTheFirstRightClick) {
    ASSERT_TRUE(StartWatcher());
    ASSERT_TRUE(StartGtkHost());
    CTestProcess* kestrune = StartKestrune();
    ASSERT_TRUE(kestrune);
    std::string item = ItemOf(kestrune->Pid());
    ASSERT_FALSE(item.empty());
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] { return m_monitor.Count("GetLayout") > 0; }))
        << "the host never read the menu";

    // Every entry, the check boxes of Start and Stop, Open marked as the default.
    std::string layout = Layout(item);
    for (const char* label :
         {"_Open", "_About Veltrane...", "_Start", "S_top", "Test Sound", "Stop Test", "E_xit"}) {
        EXPECT_NE(layout.find(std::string("<\"") + label + "\">"), std::string::npos)
            << label << " in " << layout;
    }
    EXPECT_EQ(Occurrences(layout, "\"label\""), 7) << layout;
    EXPECT_EQ(Occurrences(layout, "\"toggle-type\": <\"checkmark\">"), 2) << layout;
    EXPECT_NE(layout.find("<\"_Open\">, \"x-veltrane-default\": <true>"), std::string::npos)
        << layout;
    EXPECT_EQ(Occurrences(layout, "<\"separator\">"), 3) << layout;

    ASSERT_TRUE(IconDrawnAt(kBarIconX, kBarIconY)) << "the host never drew the icon";
    m_monitor.Clear();
    ASSERT_TRUE(m_desktop->Click(kBarIconX, kBarIconY, 3));
    std::optional<ShownWindow> menu = HostMenu(150);
    Shot("gtk-sni-tray-kestrune-menu");
    ASSERT_TRUE(menu) << "no menu after the first right click";
    EXPECT_EQ(m_monitor.Count("ContextMenu"), 0);
    EXPECT_GT(m_monitor.Count("AboutToShow") + m_monitor.Count("AboutToShowGroup"), 0)
        << "the owner's update pass runs before the host shows the menu";
    m_desktop->Key("Escape");
}

TEST_F(TrayHosts, TarvelloAdvertisesNoMenuAndItsClicksOpenTheAboutBox) {
    ASSERT_TRUE(StartWatcher());
    ASSERT_TRUE(StartGtkHost());
    CTestProcess* tarvello = Spawn({Bin("tarvello")});
    ASSERT_TRUE(tarvello);
    std::string item = ItemOf(tarvello->Pid());
    ASSERT_FALSE(item.empty());
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        return m_monitor.Count("GetLayout") == 0 && ItemProperty(item, "Id") == "<\"tarvello\">";
    }));
    EXPECT_EQ(ItemProperty(item, "Menu"), "error org.freedesktop.DBus.Error.UnknownProperty");
    EXPECT_TRUE(m_desktop->FindWindows(WindowSearch::Name, kAboutCaption, true).empty())
        << "learning that there is no menu opened no box";

    // gtk-sni-tray activates on a left click (a right click without a menu does nothing there).
    ASSERT_TRUE(IconDrawnAt(kBarIconX, kBarIconY)) << "the host never drew the icon";
    ASSERT_TRUE(m_desktop->Click(kBarIconX, kBarIconY, 1));
    EXPECT_TRUE(AboutBoxShown());
    Shot("gtk-sni-tray-tarvello-about");
    EXPECT_EQ(m_monitor.Count("Activate"), 1);
    m_desktop->Key("Escape");
    ASSERT_TRUE(CTestDesktop::WaitUntil(
        [&] { return m_desktop->FindWindows(WindowSearch::Name, kAboutCaption, true).empty(); }));

    // A host that sends ContextMenu for an item without a menu, as KDE's does: the right click
    // opens the box.
    EXPECT_EQ(Describe(Call(m_loop, m_peer, item, "/StatusNotifierItem",
                            "org.kde.StatusNotifierItem", "ContextMenu",
                            [](DBusMessageIter* iter) {
                                dbus_int32_t at = 20;
                                dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &at);
                                dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &at);
                            })
                           .get()),
              "");
    EXPECT_TRUE(AboutBoxShown());
}

TEST_F(TrayHosts, AWatcherWithoutAHostLeavesTheIconInTint2UntilAHostComesAndAfterItGoes) {
    ASSERT_TRUE(StartWatcher());
    ASSERT_TRUE(m_desktop->StartTray());
    CTestProcess* kestrune = StartKestrune();
    ASSERT_TRUE(kestrune);
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] { return XEmbedIconShown("kestrune"); }))
        << "the watcher has no host; the icon belongs in the XEmbed tray";
    Shot("watcher-alone-xembed-icon");

    ASSERT_TRUE(StartGtkHost());
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] { return !XEmbedIconShown("kestrune"); }))
        << "a host came: the icon moves to the item";
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] { return m_monitor.Count("GetLayout") > 0; }));
    Shot("host-came-item-shown");

    m_host->Kill();
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] { return XEmbedIconShown("kestrune"); }))
        << "the host went: the icon comes back to the XEmbed tray";
}

TEST_F(TrayHosts, ARestartedWatcherTakesTheItemBack) {
    ASSERT_TRUE(StartWatcher());
    ASSERT_TRUE(StartGtkHost());
    CTestProcess* kestrune = StartKestrune();
    ASSERT_TRUE(kestrune);
    std::string item = ItemOf(kestrune->Pid());
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        return WatcherProperty("RegisteredStatusNotifierItems").find(item) != std::string::npos;
    }));

    m_watcher->Kill();
    ASSERT_TRUE(
        CTestDesktop::WaitUntil([&] { return !HasOwner("org.kde.StatusNotifierWatcher"); }));
    m_monitor.Clear();
    ASSERT_TRUE(StartWatcher());
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] {
        return WatcherProperty("RegisteredStatusNotifierItems").find(item) != std::string::npos;
    })) << WatcherProperty("RegisteredStatusNotifierItems");
    EXPECT_GE(m_monitor.Count("RegisterStatusNotifierItem"), 1);
}

TEST_F(TrayHosts, XfcePanelStartedAfterKestruneShowsItsIconAndItsMenuOnTheFirstRightClick) {
    CTestProcess* kestrune = StartKestrune();
    ASSERT_TRUE(kestrune);
    // Up at once without any tray, and saying so.
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] {
        return LogOf("kestrune").find("no system tray") != std::string::npos;
    })) << LogOf("kestrune");
    std::string item = ItemOf(kestrune->Pid());
    ASSERT_FALSE(item.empty());

    ASSERT_TRUE(StartXfcePanel());
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] { return m_monitor.Count("GetLayout") > 0; }, 30s))
        << "the panel never read the item's menu";
    EXPECT_FALSE(XEmbedIconShown("kestrune"));
    Shot("xfce-panel-late-icon");
    std::string layout = Layout(item);
    EXPECT_EQ(Occurrences(layout, "\"label\""), 7) << layout;

    // The panel's own menu shows only for an item without one.
    ASSERT_TRUE(IconDrawnAt(kPanelIconX, kPanelIconY)) << "the panel never drew the icon";
    m_monitor.Clear();
    ASSERT_TRUE(m_desktop->Click(kPanelIconX, kPanelIconY, 3));
    std::optional<ShownWindow> menu = HostMenu(150);
    Shot("xfce-panel-kestrune-menu");
    ASSERT_TRUE(menu) << "no menu after the first right click";
    EXPECT_EQ(m_monitor.Count("ContextMenu"), 0);
    m_desktop->Key("Escape");
}

} // namespace
