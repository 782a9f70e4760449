// tarvello end to end: the program on a desktop of its own (Xvfb, openbox and tint2's XEmbed
// tray), driven through the X server as a user would. Screenshots of the About box go to
// build/artifacts/tarvello.
#include "platform/registry/autostart_entry.h"
#include "test_desktop.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

using namespace std::chrono_literals;

constexpr int kScreenHeight = TestDesktopOptions{}.height;
constexpr const char* kAboutCaption = "Veltrane - Korvath, 한글화 하늘바람 hb@vt.example";

std::filesystem::path Program() {
    return std::filesystem::path(VELTRANE_BIN_DIR) / "tarvello";
}

// The desktop every case of this program shares, made on first use.
CTestDesktop& Desktop() {
    static CTestDesktop* desktop = [] {
        TestDesktopOptions options;
        options.tray = true;
        auto* made = new CTestDesktop(options);
        made->Start();
        return made;
    }();
    return *desktop;
}

bool DesktopReady() {
    return !Desktop().DisplayName().empty() && Desktop().TrayOwner() != 0;
}

// A window's place on the screen, as xdotool reports it.
std::optional<ScreenRect> PlaceOf(unsigned long window) {
    std::string shape =
        Desktop().Run({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
    ScreenRect place;
    int found = 0;
    std::istringstream lines(shape);
    std::string line;
    while (std::getline(lines, line)) {
        auto value = [&](const char* key) { return std::stoi(line.substr(std::strlen(key))); };
        if (line.rfind("X=", 0) == 0) {
            place.x = value("X=");
        } else if (line.rfind("Y=", 0) == 0) {
            place.y = value("Y=");
        } else if (line.rfind("WIDTH=", 0) == 0) {
            place.width = value("WIDTH=");
        } else if (line.rfind("HEIGHT=", 0) == 0) {
            place.height = value("HEIGHT=");
        } else {
            continue;
        }
        ++found;
    }
    return found == 4 ? std::optional<ScreenRect>(place) : std::nullopt;
}

std::string NameOf(unsigned long window) {
    std::string name = Desktop().Run({"xdotool", "getwindowname", std::to_string(window)});
    while (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

// A tray icon is a small window; nothing else of the program is that small.
bool IsIconSized(const ScreenRect& place) {
    return place.width <= 64 && place.height <= 64;
}

bool IsViewable(unsigned long window) {
    return Desktop().Run({"xwininfo", "-id", std::to_string(window)}).find("IsViewable") !=
           std::string::npos;
}

// The icons docked in the tray: small viewable windows inside tint2's panel (the only program
// of a case is the only one with an icon there). Each line of xwininfo's tree reads
// "0x... name: (class)  WxH+x+y  +X+Y".
std::vector<ScreenRect> TrayIcons() {
    std::vector<ScreenRect> icons;
    for (unsigned long panel : Desktop().FindWindows(WindowSearch::Class, "tint2", true)) {
        std::istringstream tree(Desktop().Run({"xwininfo", "-tree", "-id", std::to_string(panel)}));
        static const std::regex kLine(
            R"(^\s*0x([0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)");
        std::string line;
        while (std::getline(tree, line)) {
            std::smatch match;
            if (!std::regex_match(line, match, kLine)) {
                continue;
            }
            ScreenRect place{std::stoi(match[4]), std::stoi(match[5]), std::stoi(match[2]),
                             std::stoi(match[3])};
            // The tray's own holder and the program's window inside it are one icon.
            bool known = std::any_of(icons.begin(), icons.end(), [&](const ScreenRect& icon) {
                return icon.x == place.x && icon.y == place.y;
            });
            if (!known && place.width >= 8 && place.height >= 8 && IsIconSized(place) &&
                IsViewable(std::stoul(match[1], nullptr, 16))) {
                icons.push_back(place);
            }
        }
    }
    return icons;
}

// One tarvello process with a settings folder of its own.
class TarvelloRun {
public:
    explicit TarvelloRun(const std::string& name)
        : m_config(Desktop().MakeFolder("config-" + name)) {}
    // The desktop outlives the case: its programs end with it, and their icons leave the tray.
    ~TarvelloRun() {
        for (CTestProcess* process : m_processes) {
            process->Kill(SIGTERM);
        }
        CTestDesktop::WaitUntil([] { return TrayIcons().empty(); });
    }
    TarvelloRun(const TarvelloRun&) = delete;
    TarvelloRun& operator=(const TarvelloRun&) = delete;

    CTestProcess* Spawn(const std::vector<std::string>& argv) {
        CTestProcess* process = Desktop().Spawn(argv, {"XDG_CONFIG_HOME=" + m_config});
        if (process) {
            m_processes.push_back(process);
        }
        return process;
    }
    // Starts the program and waits for its icon to dock.
    bool Start() {
        m_process = Spawn({Program().string()});
        return m_process && CTestDesktop::WaitUntil([&] { return Icon().has_value(); }, 30s);
    }
    CTestProcess& Process() { return *m_process; }
    const std::string& ConfigHome() const { return m_config; }

    // The program's mapped windows.
    std::vector<unsigned long> Shown() const {
        return Desktop().FindWindows(WindowSearch::Pid, std::to_string(m_process->Pid()), true);
    }
    std::optional<ScreenRect> Icon() const {
        std::vector<ScreenRect> icons = TrayIcons();
        return icons.size() == 1 ? std::optional<ScreenRect>(icons[0]) : std::nullopt;
    }
    // The program's windows on the screen other than its icon, by name.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        for (unsigned long window : Shown()) {
            std::optional<ScreenRect> place = PlaceOf(window);
            if (place && !IsIconSized(*place)) {
                names.push_back(NameOf(window));
            }
        }
        return names;
    }
    unsigned long WaitAbout() const {
        unsigned long about = 0;
        CTestDesktop::WaitUntil([&] {
            for (unsigned long window : Shown()) {
                if (NameOf(window) == kAboutCaption) {
                    about = window;
                }
            }
            return about != 0;
        });
        return about;
    }
    bool WaitAboutGone() const {
        return CTestDesktop::WaitUntil([&] {
            std::vector<std::string> names = ShownNames();
            return std::find(names.begin(), names.end(), kAboutCaption) == names.end();
        });
    }
    void PressIcon(unsigned button, int count = 1) const {
        std::optional<ScreenRect> icon = Icon();
        ASSERT_TRUE(icon.has_value());
        Desktop().Click(icon->x + icon->width / 2, icon->y + icon->height / 2, button, count);
    }
    // A round trip through the program's message loop: the pointer comes onto its icon from
    // elsewhere and rests there until the program shows the icon's tip (its only window that
    // no window manager handles). The program takes its input in order, so by then it has
    // handled everything sent to it before, and asked for any window that made it show.
    bool AnswersPointer() const {
        std::optional<ScreenRect> icon = Icon();
        if (!icon || !Desktop().MouseMove(0, kScreenHeight - 1) ||
            !CTestDesktop::WaitUntil([] { return Desktop().UnmanagedWindows().empty(); }) ||
            !Desktop().MouseMove(icon->x + icon->width / 2, icon->y + icon->height / 2)) {
            return false;
        }
        return CTestDesktop::WaitUntil([] { return !Desktop().UnmanagedWindows().empty(); });
    }

private:
    std::string m_config;
    std::vector<CTestProcess*> m_processes;
    CTestProcess* m_process = nullptr;
};

class TarvelloE2eTest : public testing::Test {
protected:
    void SetUp() override {
        if (!DesktopReady()) {
            GTEST_SKIP() << "no test desktop: " << Desktop().Error();
        }
        ASSERT_TRUE(m_run.Start())
            << "the icon never docked; the program said: " << Desktop().LogOf("tarvello")
            << Desktop().Run({"xwininfo", "-root", "-tree"});
    }
    unsigned long OpenAbout(unsigned button = 1) {
        m_run.PressIcon(button);
        return m_run.WaitAbout();
    }
    // Only the About box, or nothing, of the program is on the screen.
    bool NothingButTheAboutBox() const {
        for (const std::string& name : m_run.ShownNames()) {
            if (name != kAboutCaption) {
                return false;
            }
        }
        return true;
    }

    TarvelloRun m_run{testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(TarvelloE2eTest, IconDocksAndTheProgramShowsNoWindowOfItsOwn) {
    // A window shown at start-up would be asked for before the program answers the pointer,
    // and the window manager takes it in before it answers the question after that.
    ASSERT_TRUE(m_run.AnswersPointer()) << "no tip on the icon";
    ASSERT_TRUE(Desktop().WindowManagerCaughtUp());
    EXPECT_TRUE(m_run.ShownNames().empty());
    EXPECT_TRUE(m_run.Process().Running());
}

TEST_F(TarvelloE2eTest, ButtonDownsOpenTheAboutBoxAndOkOrEscapeCloseIt) {
    // Left button: the box, the only window of the program on the screen. It is drawn once
    // its place no longer shows what was there before it and reads the same twice running;
    // the window manager has taken in any other window asked for before that.
    std::optional<Surface> before = Desktop().Capture();
    ASSERT_TRUE(before);
    unsigned long about = OpenAbout(1);
    ASSERT_NE(about, 0u);
    std::optional<ScreenRect> place = PlaceOf(about);
    ASSERT_TRUE(place);
    std::optional<Surface> drawn = Desktop().CaptureWhen(
        *place, [&](const Surface& screen) { return !SameArea(*before, screen, *place); });
    ASSERT_TRUE(drawn);
    CTestDesktop::SaveArtifact(*drawn, "tarvello/about_box");
    ASSERT_TRUE(Desktop().WindowManagerCaughtUp());
    EXPECT_TRUE(NothingButTheAboutBox());
    Desktop().Key("Escape");
    EXPECT_TRUE(m_run.WaitAboutGone());

    // Right button: the same box; Return presses its default button, OK.
    ASSERT_NE(OpenAbout(3), 0u);
    Desktop().Key("Return");
    EXPECT_TRUE(m_run.WaitAboutGone());

    // A double-click opens one box.
    m_run.PressIcon(1, 2);
    ASSERT_NE(m_run.WaitAbout(), 0u);
    // A second box would be asked for while the clicks are handled, before the program
    // answers the pointer after them.
    ASSERT_TRUE(m_run.AnswersPointer()) << "no tip on the icon";
    ASSERT_TRUE(Desktop().WindowManagerCaughtUp());
    std::vector<std::string> names = m_run.ShownNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), kAboutCaption), 1);
    Desktop().Key("Escape");
    EXPECT_TRUE(m_run.WaitAboutGone());

    // The program goes on with its icon, showing nothing.
    EXPECT_TRUE(m_run.Icon().has_value());
    EXPECT_TRUE(m_run.ShownNames().empty());
    EXPECT_TRUE(m_run.Process().Running());
}

std::string ExecOf(const std::filesystem::path& entry) {
    std::ifstream in(entry);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) == 0) {
            return line.substr(5);
        }
    }
    return {};
}

TEST_F(TarvelloE2eTest, AutostartPressedTwiceLeavesOneEntryWhoseExecStartsTheProgram) {
    ASSERT_NE(OpenAbout(), 0u);
    // OK has the focus; Autostart is the third tab stop, after Exit.
    Desktop().Key("Tab");
    Desktop().Key("Tab");
    Desktop().Key("space");
    Desktop().Key("space");
    // Both presses are handled, and anything they had to say asked for, before the program
    // answers the pointer after them.
    ASSERT_TRUE(m_run.AnswersPointer()) << "no tip on the icon";
    ASSERT_TRUE(Desktop().WindowManagerCaughtUp());
    std::vector<std::string> names = m_run.ShownNames();
    EXPECT_EQ(names, std::vector<std::string>{kAboutCaption}); // the box stays, nothing said
    Desktop().Key("Escape");
    EXPECT_TRUE(m_run.WaitAboutGone());

    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(m_run.ConfigHome()) / "autostart")) {
        entries.push_back(entry.path());
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].filename(), "veltrane.desktop");
    std::vector<std::string> argv;
    ASSERT_TRUE(SplitExecLine(ExecOf(entries[0]), argv));
    ASSERT_EQ(argv.size(), 1u);
    EXPECT_TRUE(std::filesystem::equivalent(argv[0], Program()));

    // What the session would run at login starts the program: its icon docks beside the
    // first one's. (How it ends is the SIGTERM cases' business.)
    CTestProcess* started = m_run.Spawn(argv);
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(CTestDesktop::WaitUntil([] { return TrayIcons().size() == 2; }, 30s));
    EXPECT_TRUE(started->Running());
}

TEST_F(TarvelloE2eTest, ExitEndsTheProcessWithStatusZero) {
    ASSERT_NE(OpenAbout(), 0u);
    Desktop().Key("Tab"); // from OK to Exit
    Desktop().Key("space");
    EXPECT_EQ(m_run.Process().WaitForExit(30s), 0);
}

TEST_F(TarvelloE2eTest, SigtermEndsItInOrderAndTheIconGoes) {
    pid_t pid = m_run.Process().Pid();
    kill(pid, SIGTERM);
    EXPECT_EQ(m_run.Process().WaitForExit(30s), 0); // it ended itself: not 128 + SIGTERM
    EXPECT_TRUE(CTestDesktop::WaitUntil([] { return TrayIcons().empty(); }));
}

TEST_F(TarvelloE2eTest, SigtermWithTheAboutBoxOpenEndsItInOrder) {
    ASSERT_NE(OpenAbout(), 0u);
    kill(m_run.Process().Pid(), SIGTERM);
    EXPECT_EQ(m_run.Process().WaitForExit(30s), 0);
    EXPECT_TRUE(CTestDesktop::WaitUntil([] { return TrayIcons().empty(); }));
}

} // namespace

// The About box is system-modal: the window manager keeps it above other windows, also above
// a window that opens after it.
TEST_F(TarvelloE2eTest, AboutBoxStaysAboveOtherWindows) {
    unsigned long about = OpenAbout(1);
    ASSERT_NE(about, 0u);
    const std::string id = std::to_string(about);
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] {
        return Desktop().Run({"xprop", "-id", id, "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE") !=
               std::string::npos;
    })) << Desktop().Run({"xprop", "-id", id, "_NET_WM_STATE"});
    CTestProcess* other = m_run.Spawn({"xmessage", "-center", "another program"});
    ASSERT_NE(other, nullptr);
    std::vector<unsigned long> others;
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        others = Desktop().FindWindows(WindowSearch::Name, "xmessage", true);
        return !others.empty();
    }));
    // The stacking order, bottom to top, once the window manager has taken the new window in.
    auto stacking = [&] { return Desktop().Run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}); };
    auto hex = [](unsigned long window) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lx", window);
        return std::string(text);
    };
    std::string order;
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        order = stacking();
        return order.find(hex(others.front())) != std::string::npos;
    }));
    EXPECT_GT(order.find(hex(about)), order.find(hex(others.front()))) << order;
    if (std::optional<ScreenRect> place = PlaceOf(about)) {
        if (std::optional<Surface> shot = Desktop().CaptureWhen(*place)) {
            CTestDesktop::SaveArtifact(*shot, "tarvello/about_box_above_another_window");
        }
    }
    other->Kill(SIGTERM);
}
