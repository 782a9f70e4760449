// The test desktop itself: its parts come up for real, programs run on it with the
// environment it promises, and its input and screen helpers reach the X server.

// GoogleTest goes before Xlib, whose macros (None, Bool...) would break its templates.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "test_desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TestDesktop, StartsAServerAWindowManagerAndATray) {
    CTestDesktop desktop(TestDesktopOptions{.windowManager = true, .tray = true});
    ASSERT_TRUE(desktop.Start()) << desktop.Error();
    EXPECT_NE(desktop.TrayOwner(), 0u);
    Display* display = desktop.GetDisplay();
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    EXPECT_NE(check, static_cast<Atom>(None));

    // A second desktop beside the first has a display of its own.
    CTestDesktop other(TestDesktopOptions{.windowManager = false});
    ASSERT_TRUE(other.Start()) << other.Error();
    EXPECT_NE(other.DisplayName(), desktop.DisplayName());
}

TEST(TestDesktop, RunsProgramsWithItsEnvironmentAndEndsThem) {
    CTestDesktop desktop(TestDesktopOptions{.windowManager = false});
    ASSERT_TRUE(desktop.Start()) << desktop.Error();
    CTestProcess* printer = desktop.Spawn(
        {"sh", "-c",
         "echo \"$DISPLAY|$VELTRANE_DISPLAY|$XDG_CONFIG_HOME|$XDG_RUNTIME_DIR|$EXTRA\"; "
         "exit 7"},
        {"EXTRA=given"});
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->WaitForExit(20s), 7);
    EXPECT_EQ(Contents(desktop.LogOf("sh")), desktop.DisplayName() + "|x11|" + desktop.Folder() +
                                                 "/config|" + desktop.Folder() +
                                                 "/runtime|given\n");
    EXPECT_TRUE(std::filesystem::is_directory(desktop.Folder() + "/runtime"));

    CTestProcess* sleeper = desktop.Spawn({"sleep", "60"});
    ASSERT_NE(sleeper, nullptr);
    EXPECT_EQ(sleeper->WaitForExit(100ms), -1) << "still running after the timeout";
    pid_t pid = sleeper->Pid();
    sleeper->Kill();
    EXPECT_EQ(sleeper->ExitStatus(), 128 + SIGTERM);
    EXPECT_NE(kill(pid, 0), 0) << "ended and reaped";

    CTestProcess missing;
    ASSERT_TRUE(missing.Spawn({"veltrane-no-such-program"}, CurrentEnvironment()) ||
                missing.ExitStatus() != 0);
    EXPECT_NE(missing.WaitForExit(20s), 0);
}

class TestDesktopInput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.Start()) << m_desktop.Error();
        // A client of our own on the desktop: a red window that logs its input.
        m_display = XOpenDisplay(m_desktop.DisplayName().c_str());
        ASSERT_NE(m_display, nullptr);
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 100, 100, 200, 150,
                                       0, 0, 0xFF0000);
        XStoreName(m_display, m_window, "veltrane-input-probe");
        XSelectInput(m_display, m_window, ButtonPressMask | KeyPressMask | ExposureMask);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }

    void TearDown() override {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }

    // Waits for an event of the type and gives it back.
    bool Next(int type, XEvent& out) {
        return CTestDesktop::WaitUntil([&] {
            while (XPending(m_display) > 0) {
                XNextEvent(m_display, &out);
                if (out.type == type) {
                    return true;
                }
            }
            return false;
        });
    }

    CTestDesktop m_desktop;
    Display* m_display = nullptr;
    Window m_window = 0;
};

TEST_F(TestDesktopInput, FindsClicksTypesAndSeesTheScreen) {
    std::vector<unsigned long> found;
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        found = m_desktop.FindWindows(WindowSearch::Name, "^veltrane-input-probe$", true);
        return !found.empty();
    }));
    EXPECT_EQ(found.front(), m_window);
    EXPECT_TRUE(m_desktop.FindWindows(WindowSearch::Name, "^no such window$").empty());

    XWindowAttributes attributes{};
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        XGetWindowAttributes(m_display, m_window, &attributes);
        return attributes.map_state == IsViewable;
    }));
    Window child = None;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);

    ASSERT_TRUE(m_desktop.Click(x + 20, y + 30));
    XEvent event{};
    ASSERT_TRUE(Next(ButtonPress, event));
    EXPECT_EQ(event.xbutton.x, 20);
    EXPECT_EQ(event.xbutton.y, 30);

    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    XSync(m_display, False);
    ASSERT_TRUE(m_desktop.Type("k"));
    ASSERT_TRUE(Next(KeyPress, event));
    EXPECT_EQ(XLookupKeysym(&event.xkey, 0), static_cast<KeySym>(XK_k));

    ASSERT_TRUE(CTestDesktop::WaitUntil(
        [&] { return m_desktop.RootPixel(x + 50, y + 50) == 0xFFFF0000u; }));
    EXPECT_EQ(m_desktop.RootPixel(-1, 0), std::nullopt);
    std::optional<Surface> shot = m_desktop.Screenshot("support/input_probe");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Pixel(x + 50, y + 50), 0xFFFF0000u);
    EXPECT_TRUE(
        std::filesystem::exists(CTestDesktop::ArtifactsFolder() + "/support/input_probe.png"));
}

} // namespace
