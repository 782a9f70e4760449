#pragma once

// What the end-to-end tests do to kestrune, as a user would, on a real X desktop: a virtual X
// server with a window manager and a tray (the test desktop, shared by every test of the
// program), kestrune started with its own settings folder, runtime folder and WAV file, clicks
// and keys through the server, and screenshots kept under the build's artifacts folder.

#include "platform/gdi/surface.h"
#include "tests/kestrune/e2e/wav_tones.h"
#include "tests/support/test_desktop.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

// The shared desktop's screen.
inline constexpr ScreenRect kWholeScreen{0, 0, 1280, 800};

// Where a click lands on the close button of a caption the layer draws: at the right end of
// the caption, inside the window's 3-pixel frame.
std::pair<int, int> CaptionCloseButton(const ScreenRect& window);

// A rectangle of the main window's template, in dialog units.
struct DialogRect {
    int x, y, width, height;
};

// The main window's controls, as its template places them.
namespace kestrune_controls {
inline constexpr DialogRect kClose{155, 115, 44, 14};
inline constexpr DialogRect kStart{7, 115, 44, 14};
inline constexpr DialogRect kStop{55, 115, 44, 14};
inline constexpr DialogRect kDetails{103, 115, 48, 14};
inline constexpr DialogRect kLowerFrequency{50, 145, 30, 12};
inline constexpr DialogRect kUpperFrequency{107, 145, 30, 12};
inline constexpr DialogRect kSet{156, 145, 44, 14};
inline constexpr DialogRect kDefaults{156, 163, 44, 14};
inline constexpr DialogRect kTestSound{51, 194, 56, 14};
inline constexpr DialogRect kStopTest{114, 194, 49, 14};
inline constexpr DialogRect kRunAtStartup{11, 102, 9, 8};
inline constexpr DialogRect kRunAtStartupLabel{23, 102, 61, 8};
inline constexpr DialogRect kNoticeFrame{7, 66, 193, 33};
inline constexpr DialogRect kBanner{18, 2, 88, 31};
} // namespace kestrune_controls

inline constexpr const char* kMainCaption = "모기 퇴치용 프로그램 v1.0";

// The shared desktop of the test program: Xvfb, openbox and tint2's tray, started on first use.
class KestruneDesktop {
public:
    static KestruneDesktop& Shared();

    bool Ready() const;
    std::string DisplayName() const;

    // Starts a program on the desktop with the desktop's environment and these NAME=VALUE
    // entries over it; its output goes to the log of its program name (LogOf).
    pid_t Spawn(const std::vector<std::string>& argv, std::vector<std::string> env,
                const std::string& logName);
    std::string LogOf(const std::string& program) const;
    // The exit status once the program has ended, or nothing after the timeout.
    std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds timeout);
    void Signal(pid_t pid, int signal);

    // A mapped window with exactly this name, waited for; 0 when none came.
    unsigned long FindWindow(const std::string& name,
                             std::chrono::milliseconds timeout = 20s) const;
    // True once no mapped window has this name.
    bool WaitWindowGone(const std::string& name, std::chrono::milliseconds timeout = 20s) const;
    std::optional<ScreenRect> Geometry(unsigned long window) const;
    unsigned long ActiveWindow() const;
    // True once the window manager names this window the active one: keys from xdotool go to
    // it from then on.
    bool WaitActive(unsigned long window, std::chrono::milliseconds timeout = 20s) const;
    // The popup menu the program tracks, waited for: its one shown window without a name.
    std::optional<ShownWindow> PopupMenu(pid_t program,
                                         std::chrono::milliseconds timeout = 20s) const;
    // Right-clicks the tray icon and waits for the program's popup menu. The pointer comes
    // from elsewhere, with no tip up, and presses at once: no tip shows meanwhile either, so
    // the screen around the icon shows only the menu.
    std::optional<ShownWindow> OpenTrayMenu(const ScreenRect& icon, pid_t program) const;
    // True once this window is no longer mapped.
    bool WaitUnmapped(unsigned long window, std::chrono::milliseconds timeout = 20s) const;
    // True once no tip of a tray icon (the only override-redirect window the program shows)
    // is up.
    bool WaitNoTip(std::chrono::milliseconds timeout = 20s) const;

    void Click(int x, int y, int button = 1, int count = 1) const;
    // xdotool key names, separated by spaces ("End BackSpace", "alt+h", "Escape").
    void Key(const std::string& keys) const;
    void Type(const std::string& text) const;
    void MovePointer(int x, int y) const;
    // The cursor the server shows at the pointer.
    std::optional<ShownCursor> CursorShown() const;

    // The screen as it is now.
    Surface Capture() const;
    // A part of the screen as it is now (empty outside the screen).
    Surface CaptureArea(const ScreenRect& area) const;
    // The screen, also saved as <artifacts>/kestrune/<name>.png.
    Surface Screenshot(const std::string& name) const;
    // The screen once it shows what `shows` looks for with the drawing in `settled` at rest
    // (CTestDesktop::CaptureWhen), saved as Screenshot does; the last one after the timeout.
    Surface ScreenshotWhen(const std::string& name, const ScreenRect& settled,
                           const std::function<bool(const Surface&)>& shows = {},
                           std::chrono::milliseconds timeout = 20s) const;
    // True when the window is out of the window manager's hands (override-redirect) and
    // typed a popup menu (_NET_WM_WINDOW_TYPE_POPUP_MENU), as a menu's window should be.
    bool IsUnmanagedPopupMenu(unsigned long window) const;
    // Asks the window manager to move a window's top left to (x, y), as a user dragging it
    // would; true once the window is there.
    bool MoveWindow(unsigned long window, int x, int y) const;
    // Tiles the root window with a picture (0xAARRGGBB pixels), under every window; the plain
    // root comes back with ClearRootPicture. True once the root shows it.
    bool SetRootPicture(const Surface& tile) const;
    void ClearRootPicture() const;
    // The centre of the one icon docked in the tray; nothing while no icon is docked.
    std::optional<ScreenRect> TrayIcon(std::chrono::milliseconds timeout = 20s) const;
    bool WaitTrayEmpty(std::chrono::milliseconds timeout = 20s) const;

    static std::filesystem::path ArtifactsDir();

private:
    KestruneDesktop();
    struct State;
    State* m_state;
};

// One kestrune process and its private files: settings (XDG_CONFIG_HOME), running-copy
// marker (XDG_RUNTIME_DIR) and the WAV file its sound goes to.
// The base of the end-to-end fixtures: each test skips when the machine has no test desktop.
class KestruneDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        if (!Desktop().Ready()) {
            GTEST_SKIP() << "no test desktop (Xvfb, openbox, tint2)";
        }
    }
    static KestruneDesktop& Desktop() { return KestruneDesktop::Shared(); }
};

class KestruneRun {
public:
    KestruneRun();
    ~KestruneRun();
    KestruneRun(const KestruneRun&) = delete;
    KestruneRun& operator=(const KestruneRun&) = delete;

    const std::filesystem::path& ConfigHome() const { return m_config; }
    const std::filesystem::path& WavPath() const { return m_wav; }
    std::filesystem::path AutostartEntry() const {
        return m_config / "autostart" / "veltrane-startup.desktop";
    }

    // The program to start instead of the build's own (an installed copy).
    void UseProgram(std::filesystem::path program) { m_program = std::move(program); }
    // Starts the copy; false when its window did not appear.
    bool Start(const std::string& logName);
    // Another copy on the same files; its exit status. Its sound goes to a file of its own
    // unless sameSound, when it is pointed at this copy's WAV file.
    std::optional<int> StartSecondCopy(const std::string& logName, bool sameSound = false);
    pid_t Pid() const { return m_pid; }
    std::optional<int> WaitExit(std::chrono::milliseconds timeout = 15s);

    unsigned long Window() const { return m_window; }
    std::optional<ScreenRect> WindowRect() const;
    bool IsVisible() const;
    // The screen position of the client area's top left, found where the window's gradient
    // begins.
    std::optional<ScreenRect> ClientRect() const;
    // The centre of a control of the template, on the screen.
    std::pair<int, int> Centre(const DialogRect& control) const;
    ScreenRect Area(const DialogRect& control) const;
    void ClickControl(const DialogRect& control) const;
    // Moves the window's top left to (x, y) through the window manager; true once it is there.
    bool MoveTo(int x, int y);
    // The popup menu this copy tracks (KestruneDesktop::PopupMenu).
    std::optional<ShownWindow> PopupMenu() const;
    // Opens the tray icon's popup menu (KestruneDesktop::OpenTrayMenu).
    std::optional<ShownWindow> OpenTrayMenu(const ScreenRect& icon) const;
    // Clicks the close button of the window's caption.
    void ClickCloseButton() const;
    // Clears an edit of the template and types text into it; returns once the edit shows a
    // change.
    void TypeInto(const DialogRect& edit, const std::string& text) const;

    WavTones Sound() const { return WavTones::Read(m_wav.string()); }
    // How many samples the WAV file holds now.
    std::size_t SoundLength() const { return WavTones::LengthOf(m_wav.string()).samples; }
    // Waits until the file holds at least this many milliseconds of sound.
    bool WaitSound(double milliseconds, std::chrono::milliseconds timeout = 20s) const;

    // The registry value under the settings key, read through the store the program uses.
    std::optional<std::string> Setting(const char* valueName) const;

private:
    std::string m_logName = "kestrune";
    std::filesystem::path m_program;
    bool m_started = false;
    std::filesystem::path m_dir;
    std::filesystem::path m_config;
    std::filesystem::path m_runtime;
    std::filesystem::path m_wav;
    pid_t m_pid = -1;
    unsigned long m_window = 0;
    mutable std::optional<ScreenRect> m_client;
};

// The part of a screenshot inside a rectangle, as its own surface.
Surface Crop(const Surface& screen, const ScreenRect& area);
bool SamePixels(const Surface& a, const Surface& b);
// How many pixels of the area have exactly this colour (0xAARRGGBB as the surfaces hold it).
int CountPixels(const Surface& screen, const ScreenRect& area, std::uint32_t pixel);
// The bounding box of the pixels that differ between two screenshots, none when they are equal.
std::optional<ScreenRect> ChangedArea(const Surface& before, const Surface& after);
