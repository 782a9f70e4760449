// The layer's headers go before libdbus's, which defines TRUE and FALSE as macros.
// clang-format off
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/icons.h"
#include "platform/menu/menu_api.h"
#include "platform/shell/notify_icon.h"
#include "platform/user/dialogs/message_box.h"
#include "user_test_support.h"
#include "tests/platform/shell/tray_test_support.h"
// clang-format on

#include "bus_test_support.h"
#include "platform/shell/sni/watcher_registration.h"

#include <cstring>
#include <memory>

namespace {

constexpr UINT kCallback = WM_USER + 10;
constexpr UINT kId = 149;

// Shell_NotifyIconA with a StatusNotifierWatcher on the session bus (the test's own, under
// dbus-run-session): the icon becomes an item, driven by the owner thread's message loop. The
// owner answers a right click as the programs do, by tracking its popup.
class SniNotifyIcon : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(m_host.IsOpen()) << "no session bus";
        // The watcher answers from a thread of its own, as a panel's does from its process,
        // while NIM_ADD waits for its answers.
        ASSERT_TRUE(m_watcher.Start(true));
        m_loop.Add(m_host);
        m_loop.Add([this] { return m_watcher.Fd(); }, [this] { m_watcher.Dispatch(); });
        // The owner's loop, which also serves the item's connection.
        m_loop.Add([] { return -1; }, [] { Pump(); });
        m_owner = Make(WS_POPUP, 0, 0, 10, 10);
        Handler() = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
            if (window == m_owner && message == kCallback && lParam == WM_RBUTTONDOWN &&
                m_opensABox && m_boxes++ == 0) {
                m_boxResult = MessageBoxA(m_owner, "About", "About", MB_OK);
            }
            if (window == m_owner && message == kCallback && lParam == WM_RBUTTONUP &&
                !m_opensABox) {
                GetCursorPos(&m_cursorAtRightClick);
                TrackTrayPopup();
            }
            if (message == WM_ENTERIDLE) {
                ++m_shownOnScreen;
                EndMenu();
            }
            if (message == WM_INITMENUPOPUP) {
                // The update pass sets the checks, as a program's command handlers do.
                auto popup = reinterpret_cast<HMENU>(wParam);
                CheckMenuItem(popup, 131, MF_BYCOMMAND | (m_sweeping ? MF_CHECKED : 0));
                CheckMenuItem(popup, 132, MF_BYCOMMAND | (m_sweeping ? 0 : MF_CHECKED));
                if (m_ownerDrawsItems) {
                    MakeOwnerDrawn(popup);
                }
            }
            return false;
        };
        m_icon = SolidTrayIcon(0xFF2040C0u);
    }
    void TearDown() override {
        NOTIFYICONDATAA data = Record();
        Shell_NotifyIconA(NIM_DELETE, &data);
        DestroyIcon(m_icon);
        WindowTest::TearDown();
    }

    void TrackTrayPopup() {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 32779, "&Open");
        AppendMenuA(popup, MF_STRING, 131, "&Start");
        AppendMenuA(popup, MF_STRING, 132, "S&top");
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(popup, MF_STRING, 32778, "E&xit");
        SetMenuDefaultItem(popup, 0, TRUE);
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, 50, 50, 0, m_owner, nullptr);
        DestroyMenu(popup);
    }

    // What an owner that draws its menus itself does as a popup opens: every item becomes
    // owner-drawn, and the menu no longer holds its texts.
    static void MakeOwnerDrawn(HMENU popup) {
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_TYPE;
            GetMenuItemInfoA(popup, static_cast<UINT>(i), TRUE, &info);
            info.fType |= MFT_OWNERDRAW;
            SetMenuItemInfoA(popup, static_cast<UINT>(i), TRUE, &info);
        }
    }

    NOTIFYICONDATAA Record() { return TrayRecord(m_owner, kId, kCallback, m_icon, "Veltrane"); }

    bool RegisteredWith(const CTestWatcher& watcher) {
        return m_loop.RunUntil([&] { return !watcher.Registrations().empty(); });
    }
    std::string Service() const { return m_watcher.Registrations().back().service; }
    bool OnDisplay() { return !ActiveHeadlessDisplay()->TrayIcons().empty(); }

    MessagePtr CallItem(const char* interfaceName, const char* method,
                        const std::function<void(DBusMessageIter*)>& arguments = {}) {
        return Call(m_loop, m_host, Service(), "/StatusNotifierItem", interfaceName, method,
                    arguments);
    }
    MessagePtr CallMenu(const char* method,
                        const std::function<void(DBusMessageIter*)>& arguments = {}) {
        return Call(m_loop, m_host, Service(), "/MenuBar", "com.canonical.dbusmenu", method,
                    arguments);
    }
    std::string ItemProperty(const char* name) {
        MessagePtr reply =
            CallItem("org.freedesktop.DBus.Properties", "Get", [&](DBusMessageIter* iter) {
                const char* interfaceName = "org.kde.StatusNotifierItem";
                dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &interfaceName);
                dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &name);
            });
        return Describe(reply.get());
    }

    // The mouse messages the owner got through the callback, each checked for the icon's id.
    std::vector<UINT> Callbacks() {
        std::vector<UINT> messages;
        for (const LoggedMessage& entry : Log()) {
            if (entry.window == m_owner && entry.message == kCallback) {
                EXPECT_EQ(entry.wParam, kId);
                messages.push_back(static_cast<UINT>(entry.lParam));
            }
        }
        return messages;
    }
    // The menu is learnt as the item registers and once more when the owner's loop runs, its
    // set-up done: a right click nobody sees each time.
    bool MenuLearntAfterStart() { return CallbacksArrive(6); }
    bool CallbacksArrive(std::size_t count) {
        return m_loop.RunUntil([&] { return Callbacks().size() >= count; });
    }

    CTestLoop m_loop;
    CTestPeer m_host;
    CTestWatcher m_watcher;
    HWND m_owner = nullptr;
    HICON m_icon = nullptr;
    int m_shownOnScreen = 0;
    bool m_ownerDrawsItems = false;
    bool m_sweeping = true;
    bool m_opensABox = false; // the owner answers a right click with a box, not a popup
    int m_boxes = 0;
    int m_boxResult = 0;
    POINT m_cursorAtRightClick{-1, -1};
};

std::function<void(DBusMessageIter*)> Ints(std::vector<dbus_int32_t> values) {
    return [values](DBusMessageIter* iter) {
        for (dbus_int32_t value : values) {
            dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &value);
        }
    };
}

TEST_F(SniNotifyIcon, TheIconRegistersAndReadsBackInsteadOfGoingToTheDisplay) {
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_TRUE(ActiveHeadlessDisplay()->TrayIcons().empty());
    ASSERT_TRUE(RegisteredWith(m_watcher));

    EXPECT_EQ(ItemProperty("Id"), "<\"shell_notify_icon_sni_tests\">");
    EXPECT_EQ(ItemProperty("Title"), "<\"Veltrane\">");
    EXPECT_EQ(ItemProperty("ToolTip"), "<(\"\", [], \"Veltrane\", \"\")>");
    EXPECT_EQ(ItemProperty("ItemIsMenu"), "<false>");
    std::string pixmaps = ItemProperty("IconPixmap");
    for (const char* size : {"(16, 16, #ff2040c0", "(22, 22, #", "(24, 24, #", "(32, 32, #"}) {
        EXPECT_NE(pixmaps.find(size), std::string::npos) << size << " in " << pixmaps.substr(0, 80);
    }

    // A new tip reaches the host.
    std::strcpy(data.szTip, "Stopped");
    data.uFlags = NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
    EXPECT_EQ(ItemProperty("ToolTip"), "<(\"\", [], \"Stopped\", \"\")>");
}

// A watcher is no host: one started by some other program leaves the icon to the display's
// area until a host registers with it, and the icon goes back when the host leaves.
TEST_F(SniNotifyIcon, AWatcherWithoutAHostLeavesTheIconOnTheDisplayUntilOneComes) {
    m_watcher.SetHostRegistered(false);
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_TRUE(RegisteredWith(m_watcher));
    EXPECT_TRUE(OnDisplay());

    m_watcher.SetHostRegistered(true);
    EXPECT_TRUE(m_loop.RunUntil([&] { return !OnDisplay(); }));
    m_watcher.SetHostRegistered(false);
    EXPECT_TRUE(m_loop.RunUntil([&] { return OnDisplay(); }));
    // A host whose name vanishes, dropped by the watcher without a word.
    m_watcher.SetHostRegistered(true);
    ASSERT_TRUE(m_loop.RunUntil([&] { return !OnDisplay(); }));
    m_watcher.SetHostRegistered(false, false);
    CTestPeer().Close();
    EXPECT_TRUE(m_loop.RunUntil([&] { return OnDisplay(); }));
    // A watcher that goes takes the host with it; the next one with a host takes the icon.
    m_watcher.SetHostRegistered(true);
    ASSERT_TRUE(m_loop.RunUntil([&] { return !OnDisplay(); }));
    m_watcher.Stop();
    EXPECT_TRUE(m_loop.RunUntil([&] { return OnDisplay(); }));
    ASSERT_TRUE(m_watcher.Start(true));
    EXPECT_TRUE(m_loop.RunUntil([&] { return !OnDisplay(); }));
}

// A restarted watcher may own its name before its object exists and refuse the registration.
TEST_F(SniNotifyIcon, ARefusedRegistrationIsTriedAgain) {
    m_watcher.RefuseRegistrations(2);
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_TRUE(RegisteredWith(m_watcher));
    EXPECT_EQ(m_watcher.Refused(), 2);
    EXPECT_TRUE(m_loop.RunUntil([&] { return !OnDisplay(); }));
}

// One that answers later than the quick tries last is tried again from the owner's loop until
// it takes the icon, which then leaves the display.
TEST_F(SniNotifyIcon, AWatcherThatAnswersLateStillTakesTheIcon) {
    constexpr int kRefused = CWatcherRegistration::kRetries + 2;
    m_watcher.RefuseRegistrations(kRefused);
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_TRUE(OnDisplay());
    ASSERT_TRUE(RegisteredWith(m_watcher));
    EXPECT_EQ(m_watcher.Refused(), kRefused);
    EXPECT_TRUE(m_loop.RunUntil([&] { return !OnDisplay(); }));
}

TEST_F(SniNotifyIcon, ActivateAndContextMenuArriveAsTheMouseMessages) {
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_TRUE(RegisteredWith(m_watcher));
    ASSERT_TRUE(MenuLearntAfterStart());
    Log().clear();

    EXPECT_EQ(Describe(CallItem("org.kde.StatusNotifierItem", "Activate", Ints({5, 6})).get()), "");
    ASSERT_TRUE(CallbacksArrive(5));
    EXPECT_EQ(Callbacks(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                              WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    Log().clear();
    EXPECT_EQ(
        Describe(CallItem("org.kde.StatusNotifierItem", "SecondaryActivate", Ints({5, 6})).get()),
        "");
    ASSERT_TRUE(CallbacksArrive(3));
    EXPECT_EQ(Callbacks(), (std::vector<UINT>{WM_MOUSEMOVE, WM_MBUTTONDOWN, WM_MBUTTONUP}));

    // The host wants the icon's own menu: a right click where the host says, so that the
    // popup the owner opens at the pointer shows there.
    for (POINT at : {POINT{300, 400}, POINT{1200, 30}}) {
        Log().clear();
        m_shownOnScreen = 0;
        EXPECT_EQ(Describe(CallItem("org.kde.StatusNotifierItem", "ContextMenu",
                                    Ints({static_cast<dbus_int32_t>(at.x),
                                          static_cast<dbus_int32_t>(at.y)}))
                               .get()),
                  "");
        ASSERT_TRUE(CallbacksArrive(3));
        EXPECT_EQ(Callbacks(), (std::vector<UINT>{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}));
        EXPECT_GT(m_shownOnScreen, 0);
        EXPECT_EQ(m_cursorAtRightClick.x, at.x);
        EXPECT_EQ(m_cursorAtRightClick.y, at.y);
    }
}

TEST_F(SniNotifyIcon, TheHostsMenuIsThePopupTheOwnerTracksAndItsChoiceComesBack) {
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_TRUE(RegisteredWith(m_watcher));

    // Whole as the item registers, after the owner's update pass, without a popup on screen:
    // hosts build their copy then. Checkable entries carry their check box, set or not, and
    // the default entry its mark.
    EXPECT_EQ(ItemProperty("Menu"), "<@/MenuBar>");
    ASSERT_TRUE(MenuLearntAfterStart());
    EXPECT_EQ(Callbacks(), (std::vector<UINT>{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                              WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(m_shownOnScreen, 0);
    const char* layoutWhileSweeping =
        "2, (0, {}, [<(1, {\"label\": <\"_Open\">, \"x-veltrane-default\": <true>}, [])>, "
        "<(2, {\"label\": <\"_Start\">, \"toggle-type\": <\"checkmark\">, "
        "\"toggle-state\": <1>}, [])>, "
        "<(3, {\"label\": <\"S_top\">, \"toggle-type\": <\"checkmark\">, "
        "\"toggle-state\": <0>}, [])>, <(4, {}, [])>, <(5, {\"label\": <\"E_xit\">}, [])>])";
    std::vector<const char*> names = {"label", "toggle-type", "toggle-state", "x-veltrane-default"};
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(0, -1, names)).get()),
              layoutWhileSweeping);

    // The host is about to draw it: the owner's update pass runs again, and a change is news.
    EXPECT_EQ(Describe(CallMenu("AboutToShow", Ints({0})).get()), "false");
    m_sweeping = false;
    EXPECT_EQ(Describe(CallMenu("AboutToShow", Ints({0})).get()), "true");
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(3, 0, {"toggle-state"})).get()),
              "3, (3, {\"toggle-state\": <1>}, [])");
    EXPECT_EQ(m_shownOnScreen, 0);

    // "&Start" chosen in the host's copy: the command reaches the window that tracked it, and
    // the menu is learnt again after it.
    Log().clear();
    m_sweeping = true;
    MessagePtr clicked = CallMenu("Event", EventArguments(2, "clicked"));
    EXPECT_EQ(Describe(clicked.get()), "");
    ASSERT_TRUE(m_loop.RunUntil([&] { return Count(m_owner, WM_COMMAND) > 0; }));
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_COMMAND) {
            EXPECT_EQ(entry.wParam, 131u);
        }
    }
    EXPECT_TRUE(m_loop.RunUntil([&] {
        return Describe(CallMenu("GetLayout", LayoutArguments(2, 0, {"toggle-state"})).get()) ==
               "4, (2, {\"toggle-state\": <1>}, [])";
    }));
}

// An owner that answers a right click with a box of its own and no popup: the probe leaves
// the box unshown, no menu is advertised, and the host's ContextMenu is the real right click.
TEST_F(SniNotifyIcon, AnOwnerWithoutAPopupAdvertisesNoMenu) {
    m_opensABox = true;
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_TRUE(RegisteredWith(m_watcher));
    EXPECT_EQ(m_boxes, 1);
    EXPECT_EQ(m_boxResult, 0) << "the probe's box must not open";
    EXPECT_EQ(ItemProperty("Menu").rfind("error ", 0), 0u) << ItemProperty("Menu");
    Log().clear();
    EXPECT_EQ(Describe(CallItem("org.kde.StatusNotifierItem", "ContextMenu", Ints({9, 9})).get()),
              "");
    ASSERT_TRUE(CallbacksArrive(3));
    EXPECT_EQ(Callbacks(), (std::vector<UINT>{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(m_boxes, 2);
}

// The host draws the menu itself, so an owner that draws its items (the XP look) cannot apply
// its look there: the host gets every item with the text it had before the owner took it over.
TEST_F(SniNotifyIcon, OwnerDrawnPopupReachesTheHostWithEveryItemAndItsText) {
    m_ownerDrawsItems = true;
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_TRUE(RegisteredWith(m_watcher));
    MessagePtr layout = CallMenu("GetLayout", LayoutArguments(0, -1, {"label"}));
    EXPECT_EQ(Describe(layout.get()), "2, (0, {}, [<(1, {\"label\": <\"_Open\">}, [])>, "
                                      "<(2, {\"label\": <\"_Start\">}, [])>, "
                                      "<(3, {\"label\": <\"S_top\">}, [])>, <(4, {}, [])>, "
                                      "<(5, {\"label\": <\"E_xit\">}, [])>])");
    EXPECT_EQ(m_shownOnScreen, 0);
}

TEST_F(SniNotifyIcon, ARestartedWatcherSeesTheIconAgain) {
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_TRUE(RegisteredWith(m_watcher));
    std::string service = Service();

    m_watcher.Stop();
    CTestWatcher restarted;
    ASSERT_TRUE(restarted.Start(true));
    ASSERT_TRUE(RegisteredWith(restarted));
    EXPECT_EQ(restarted.Registrations().back().service, service);
}

} // namespace
