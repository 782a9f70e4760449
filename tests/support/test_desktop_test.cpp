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

// The manager answers the desktop's question only after the map request that reached it
// first; a window the server maps without it is listed, at its place, as unmanaged.
TEST(TestDesktop, CatchesUpWithTheWindowManagerAndSeesUnmanagedWindows) {
    CTestDesktop desktop;
    ASSERT_TRUE(desktop.Start()) << desktop.Error();
    Display* client = XOpenDisplay(desktop.DisplayName().c_str());
    ASSERT_NE(client, nullptr);
    Window root = DefaultRootWindow(client);
    Window managed = XCreateSimpleWindow(client, root, 10, 10, 50, 50, 0, 0, 0);
    XMapWindow(client, managed);
    XSync(client, False);
    ASSERT_TRUE(desktop.WindowManagerCaughtUp());
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(client, managed, &attributes), 0);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_TRUE(desktop.UnmanagedWindows().empty()) << "the managed window is listed";

    XSetWindowAttributes overrideRedirect{};
    overrideRedirect.override_redirect = True;
    Window popup = XCreateWindow(client, root, 30, 40, 60, 70, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect, &overrideRedirect);
    XMapWindow(client, popup);
    XSync(client, False);
    std::vector<ShownWindow> unmanaged = desktop.UnmanagedWindows();
    ASSERT_EQ(unmanaged.size(), 1u);
    EXPECT_EQ(unmanaged[0].window, popup);
    EXPECT_EQ(unmanaged[0].place.x, 30);
    EXPECT_EQ(unmanaged[0].place.y, 40);
    EXPECT_EQ(unmanaged[0].place.width, 60);
    EXPECT_EQ(unmanaged[0].place.height, 70);
    XCloseDisplay(client);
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

} // namespace
