#pragma once

// A desktop of a test's own, for end-to-end tests: a virtual X server (Xvfb) on a display
// number of its own, optionally a window manager (openbox) and a real XEmbed system tray
// (tint2's panel with only its notification area). Programs run on it with an environment the
// test chooses and are ended with it; xdotool drives them as a user would; screenshots are
// kept under the build's artifacts folder.
//
// Each part counts as started only on its own readiness signal: the server when it writes its
// display number, the window manager once it names its check window, owns the WM_S0 selection
// and has managed a probe window, the tray once it owns _NET_SYSTEM_TRAY_S0.
//
// No X header is included here (their macros clash with the layer's names); X windows are
// unsigned long, and GetDisplay() is Xlib's Display (struct _XDisplay).

#include "platform/gdi/surface.h"
#include "test_process.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

struct TestDesktopOptions {
    bool windowManager = true;
    bool tray = false;
    // The tray offers its icons a 32-bit visual, as composited panels do; false paints the
    // panel in kOpaqueTrayColour and names no visual.
    bool trayOwnVisual = true;
    int width = 800;
    int height = 600;
};

enum class WindowSearch { Name, Class, Pid };

// A rectangle of the screen, in pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// A window on the screen, and its place there.
struct ShownWindow {
    unsigned long window = 0;
    ScreenRect place;
};

// Whether two pictures of the screen read the same inside the rectangle.
bool SameArea(const Surface& a, const Surface& b, const ScreenRect& area);

// A window's title: its UTF-8 name, else its old one; empty when it has neither.
std::string WindowTitle(_XDisplay* display, unsigned long window);

// The pointer's picture as the X server shows it (XFixes): 0xAARRGGBB pixels and the hot spot.
struct ShownCursor {
    Surface pixels;
    int hotX = 0;
    int hotY = 0;
};

class CTestDesktop {
public:
    static constexpr unsigned long kOpaqueTrayColour = 0x3366cc;

    explicit CTestDesktop(TestDesktopOptions options = {});
    ~CTestDesktop();
    CTestDesktop(const CTestDesktop&) = delete;
    CTestDesktop& operator=(const CTestDesktop&) = delete;

    // Starts every part the options name, each tried again if it does not come up; false
    // when one never does (Error() says which).
    bool Start();
    const std::string& Error() const { return m_error; }
    bool StartServer();
    bool StartWindowManager();
    bool StartTray(bool ownVisual = true);
    void KillTray();
    // Ends the X server at once, as a crash would (the window manager and tray with it).
    void KillServer();

    const std::string& DisplayName() const { return m_displayName; }
    // The X server's process, for benchmarks that weigh what the server spends.
    pid_t ServerPid() const { return m_server.Pid(); }
    // The desktop's own connection (for checks from outside the program under test).
    _XDisplay* GetDisplay() const { return m_display; }
    unsigned long TrayOwner() const;
    // A folder of this desktop, removed with it.
    const std::string& Folder() const { return m_dir; }
    // A new folder (mode 0700) under Folder(), for XDG_CONFIG_HOME, XDG_RUNTIME_DIR and such.
    std::string MakeFolder(const std::string& name) const;

    // The environment of a program on this desktop: this process's, with DISPLAY set to this
    // desktop, VELTRANE_DISPLAY=x11, XDG_CONFIG_HOME and XDG_RUNTIME_DIR in folders of the
    // desktop (shared by every program it runs, as on one user's session), VELTRANE_AUDIO
    // passed through (null when unset, so that no test sounds); then the extra NAME=VALUE
    // entries, which replace any of the same name.
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
    // Points this process at the desktop (DISPLAY, VELTRANE_DISPLAY and the XDG folders), for
    // tests that open the layer's display themselves. Call before the display is first used.
    void UseInThisProcess() const;
    // Starts a program on the desktop; its output goes to <Folder()>/<name>.log. The desktop
    // ends whatever still runs when it goes. Null when it cannot be started.
    CTestProcess* Spawn(const std::vector<std::string>& argv,
                        const std::vector<std::string>& extraEnvironment = {});
    // The log of a program started by Spawn, by its argv[0]'s base name.
    std::string LogOf(const std::string& program) const;

    // Runs a tool against this display and returns its standard output (empty on failure or
    // when it takes longer than the timeout).
    std::string Run(const std::vector<std::string>& argv,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // xdotool with the given arguments; true when it succeeded.
    bool Xdotool(const std::vector<std::string>& args) const;
    // Windows whose name or class matches the regular expression, or of the process id.
    std::vector<unsigned long> FindWindows(WindowSearch by, const std::string& what,
                                           bool onlyVisible = false) const;
    bool MouseMove(int x, int y) const;
    bool Click(int x, int y, unsigned button = 1, int count = 1) const;
    bool MouseDown(unsigned button = 1) const;
    bool MouseUp(unsigned button = 1) const;
    // Keys by xdotool's names ("Escape", "alt+F4", "Return"), to the focused window.
    bool Key(const std::string& keys) const;
    bool Type(const std::string& text) const;

    // The root window as it is now.
    std::optional<Surface> Capture() const;
    // Only a part of the root window: quick enough to catch an animation frame by frame.
    std::optional<Surface> CaptureArea(const ScreenRect& area) const;
    // Captures until one shows what `shows` looks for (anything when empty) and reads, inside
    // `settled`, as the capture before it: the drawing there has come to rest. The last
    // capture when the timeout passes.
    std::optional<Surface>
    CaptureWhen(const ScreenRect& settled, const std::function<bool(const Surface&)>& shows = {},
                std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // The root window as it is now, saved as <artifacts>/<name>.png (name may hold folders).
    std::optional<Surface> Screenshot(const std::string& name) const;
    // Saves a picture as <artifacts>/<name>.png.
    static void SaveArtifact(const Surface& picture, const std::string& name);
    // One pixel of the root window (0xFFRRGGBB), or nothing outside the screen.
    std::optional<std::uint32_t> RootPixel(int x, int y) const;
    // The cursor the server shows at the pointer now, or nothing when it cannot say.
    std::optional<ShownCursor> CursorShown() const;
    // The windows on the screen that no window manager handles (mapped override-redirect
    // children of the root: tips and such), bottom to top.
    std::vector<ShownWindow> UnmanagedWindows() const;
    // A round trip through the window manager: it answers a question about a window of the
    // desktop's own (its frame extents) only after every request that reached it before, so
    // a window some program asked to map earlier has been taken in. False when no answer came.
    bool WindowManagerCaughtUp(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // The folder screenshots go to.
    static std::string ArtifactsFolder();

    // Checks done() until it holds or the timeout passes.
    static bool WaitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    bool StartServerOnce();
    bool StartWindowManagerOnce();
    bool WindowManagerReady() const;
    // The tool's exit status (-1 when it did not end in time); its output when it succeeded.
    int RunTool(const std::vector<std::string>& argv, std::string* output,
                std::chrono::milliseconds timeout) const;
    bool Fail(const std::string& error);

    TestDesktopOptions m_options;
    std::string m_dir;
    std::string m_displayName;
    std::string m_error;
    CTestProcess m_server;
    CTestProcess m_windowManager;
    CTestProcess m_tray;
    std::vector<std::unique_ptr<CTestProcess>> m_programs;
    _XDisplay* m_display = nullptr;
};
