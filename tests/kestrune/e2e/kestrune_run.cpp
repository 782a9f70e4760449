/*
 * Drives one launch of the program for a desktop test: a run makes a temporary folder for
 * settings, runtime files and recorded sound, starts the built program on the shared desktop, and
 * removes the folder at the end. Start comes before the calls that click or wait for the exit,
 * since they act on the process id and window it stores. Control positions go from dialog units
 * through the client area, found once on the screen and then remembered, to screen pixels. The
 * free functions at the end crop and compare captured pictures.
 */
#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "settings/settings_keys.h"
#include "tests/kestrune/e2e/client_origin.h"
#include "tests/kestrune/e2e/kestrune_desktop.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace {

// The main window's dialog base units with the dialog font: 7 x 12 pixels.
int DialogX(int units) {
    // Adding half the divisor rounds to the nearest pixel: 50 units are 87.5 pixels, and (350 + 2)
    // / 4 gives 88.
    return (units * 7 + 2) / 4;
}
int DialogY(int units) {
    return (units * 12 + 4) / 8;
}

std::filesystem::path BuiltProgram() {
    return std::filesystem::path(VELTRANE_BIN_DIR) / "kestrune";
}

} // namespace

KestruneRun::KestruneRun() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kestrune-e2e-XXXXXX";
    if (mkdtemp(pattern)) {
        m_dir = pattern;
    }
    m_config = m_dir / "config";
    m_runtime = m_dir / "runtime";
    m_wav = m_dir / "kestrune.wav";
    m_program = BuiltProgram();
    std::filesystem::create_directories(m_config);
    std::filesystem::create_directories(m_runtime);
    // The XDG rules want the runtime folder open to its owner alone, whatever the umask left on
    // it.
    std::filesystem::permissions(m_runtime, std::filesystem::perms::owner_all);
}

KestruneRun::~KestruneRun() {
    // What the copies of this test said, kept beside its screenshots.
    if (m_started) {
        // A log that cannot be copied must not throw out of a destructor, so the error is taken
        // here and dropped.
        std::error_code copyError;
        std::filesystem::copy_file(KestruneDesktop::Shared().LogOf("kestrune"),
                                   KestruneDesktop::ArtifactsDir() / (m_logName + ".log"),
                                   std::filesystem::copy_options::overwrite_existing, copyError);
    }
    // The zero timeout only asks whether the program has ended. One still running is killed and
    // waited for before its folder is removed, so that it cannot write there during the removal.
    if (m_pid > 0 && !WaitExit(0ms)) {
        KestruneDesktop::Shared().Signal(m_pid, SIGKILL);
        KestruneDesktop::Shared().WaitExit(m_pid, 5s);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

namespace {

std::vector<std::string> RunEnvironment(const std::filesystem::path& config,
                                        const std::filesystem::path& runtime,
                                        const std::filesystem::path& wav) {
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string(),
                                 "XDG_RUNTIME_DIR=" + runtime.string(),
                                 "VELTRANE_AUDIO=wav:" + wav.string(), "VELTRANE_DISPLAY=x11"};
    for (const char* kept : {"HOME", "PATH", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                             "TSAN_OPTIONS", "LSAN_OPTIONS"}) {
        // A variable that is unset here is left out of the list rather than passed on as empty.
        if (const char* value = std::getenv(kept)) {
            env.push_back(std::string(kept) + "=" + value);
        }
    }
    return env;
}

} // namespace

bool KestruneRun::Start(const std::string& logName) {
    // Set before the launch, so the destructor keeps the log of a start that fails as well.
    m_logName = logName;
    m_started = true;
    KestruneDesktop& desktop = KestruneDesktop::Shared();
    m_pid =
        desktop.Spawn({m_program.string()}, RunEnvironment(m_config, m_runtime, m_wav), logName);
    if (m_pid <= 0) {
        return false;
    }
    m_window = desktop.FindWindow(kMainCaption, 30s);
    // ClientRect answers from this value once it is set, so a rectangle from an earlier start has
    // to go before the wait below looks for the new one.
    m_client.reset();
    if (!m_window || !CTestDesktop::WaitUntil([&] { return ClientRect().has_value(); }, 30s)) {
        return false;
    }
    // The first paint: the client area's gradient shows, and the window, controls and all,
    // reads the same twice running.
    std::optional<ScreenRect> window = WindowRect();
    return window && desktop.ScreenshotWhen("", *window).Width() > 0;
}

// Shares the first copy's config and runtime folders, and its sound file too when sameSound is
// set. The new process id stays local, so m_pid and the log name still belong to the first copy.
std::optional<int> KestruneRun::StartSecondCopy(const std::string& logName, bool sameSound) {
    KestruneDesktop& desktop = KestruneDesktop::Shared();
    pid_t pid = desktop.Spawn(
        {m_program.string()},
        RunEnvironment(m_config, m_runtime, sameSound ? m_wav : m_dir / "second.wav"), logName);
    if (pid <= 0) {
        return std::nullopt;
    }
    return desktop.WaitExit(pid, 30s);
}

std::optional<int> KestruneRun::WaitExit(std::chrono::milliseconds timeout) {
    if (m_pid <= 0) {
        return std::nullopt;
    }
    std::optional<int> status = KestruneDesktop::Shared().WaitExit(m_pid, timeout);
    if (status) {
        // The status can be collected once. Forgetting the id makes later calls return nullopt and
        // keeps the destructor from signalling a process that may have been given the same number.
        m_pid = -1;
    }
    return status;
}

std::optional<ScreenRect> KestruneRun::WindowRect() const {
    return KestruneDesktop::Shared().Geometry(m_window);
}

bool KestruneRun::MoveTo(int x, int y) {
    std::optional<ScreenRect> before = WindowRect();
    if (!before || !KestruneDesktop::Shared().MoveWindow(m_window, x, y)) {
        return false;
    }
    if (m_client) { // found where the window was: it moved with it
        // The remembered area shifts by the window's own step: from x 100 to x 300 it moves 200 to
        // the right. Without this, clicks would still go to the old place.
        m_client->x += x - before->x;
        m_client->y += y - before->y;
    }
    return true;
}

bool KestruneRun::IsVisible() const {
    return KestruneDesktop::Shared().FindWindow(kMainCaption, 0ms) == m_window;
}

// Searches the captured screen until the corner is found once, then answers from m_client. A
// failed search stores nothing, so Start can call this repeatedly while the window is still being
// painted.
std::optional<ScreenRect> KestruneRun::ClientRect() const {
    if (m_client) {
        return m_client;
    }
    std::optional<ScreenRect> window = WindowRect();
    if (!window) {
        return std::nullopt;
    }
    Surface screen = KestruneDesktop::Shared().Capture();
    std::optional<std::pair<int, int>> origin = FindClientOrigin(screen, *window);
    if (!origin) {
        return std::nullopt;
    }
    auto [x, y] = *origin;
    // The right border is taken to be as wide as the left. With the window at x 100, 400 wide, and
    // the client corner at 103, the right edge is 500 - 3 = 497 and the width 394. The height runs
    // to the window's bottom edge.
    int right = window->x + window->width - (x - window->x);
    m_client = ScreenRect{x, y, right - x, window->y + window->height - y};
    return m_client;
}

// Both edges are converted and then subtracted, so controls that touch in dialog units also touch
// in pixels. For x 2 and width 1 the edges are 4 and 5, one pixel apart, while converting the
// width alone would give 2.
ScreenRect KestruneRun::Area(const DialogRect& control) const {
    std::optional<ScreenRect> client = ClientRect();
    int x0 = client ? client->x : 0;
    int y0 = client ? client->y : 0;
    int left = DialogX(control.x);
    int top = DialogY(control.y);
    return ScreenRect{x0 + left, y0 + top, DialogX(control.x + control.width) - left,
                      DialogY(control.y + control.height) - top};
}

std::pair<int, int> KestruneRun::Centre(const DialogRect& control) const {
    ScreenRect area = Area(control);
    return {area.x + area.width / 2, area.y + area.height / 2};
}

void KestruneRun::ClickControl(const DialogRect& control) const {
    auto [x, y] = Centre(control);
    KestruneDesktop::Shared().Click(x, y);
}

std::optional<ShownWindow> KestruneRun::PopupMenu() const {
    return KestruneDesktop::Shared().PopupMenu(m_pid);
}

std::optional<ShownWindow> KestruneRun::OpenTrayMenu(const ScreenRect& icon) const {
    return KestruneDesktop::Shared().OpenTrayMenu(icon, m_pid);
}

void KestruneRun::ClickCloseButton() const {
    std::optional<ScreenRect> window = WindowRect();
    if (window) {
        auto [x, y] = CaptionCloseButton(*window);
        KestruneDesktop::Shared().Click(x, y);
    }
}

// The server hands the click and the keys to the program in order, and the program takes
// each in turn, so whatever the test does next reaches it after the typing. The wait for a
// change is for the screen: a picture taken from now on cannot be one from before the typing.
void KestruneRun::TypeInto(const DialogRect& edit, const std::string& text) const {
    KestruneDesktop& desktop = KestruneDesktop::Shared();
    ScreenRect area = Area(edit);
    // Taken before the click, because a picture taken later could already show the change that is
    // waited for below.
    Surface before = Crop(desktop.Capture(), area);
    ClickControl(edit);
    // End puts the caret behind the text and seven BackSpaces clear up to seven characters; a
    // longer text would keep its beginning.
    desktop.Key("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    desktop.Type(text);
    desktop.ScreenshotWhen(
        "", area, [&](const Surface& screen) { return !SamePixels(Crop(screen, area), before); });
}

bool KestruneRun::WaitSound(double milliseconds, std::chrono::milliseconds timeout) const {
    return CTestDesktop::WaitUntil(
        [&] {
            // The rate is tested before the division, so a recording whose header is not there yet
            // just means another try. At 44100 Hz, 1500 ms are reached with 66150 samples.
            WavTones::Length length = WavTones::LengthOf(m_wav.string());
            return length.sampleRate > 0 &&
                   length.samples * 1000.0 / length.sampleRate >= milliseconds;
        },
        timeout);
}

// Reads the setting in the test's own process, from the folder the program was given. Pointing the
// variable at this run on each call keeps several runs apart; it stays changed afterwards.
std::optional<std::string> KestruneRun::Setting(const char* valueName) const {
    // The store takes its folder from the environment at every call.
    setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    std::string text;
    if (!ReadRegistryString(HKEY_LOCAL_MACHINE, kSettingsKey, valueName, text)) {
        return std::nullopt;
    }
    return text;
}

// The result has the size of the area even where that reaches past the screen; pixels out there
// are not written. Two crops of one area can therefore be compared by SamePixels.
Surface Crop(const Surface& screen, const ScreenRect& area) {
    Surface out(area.width, area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            if (screen.Contains(area.x + x, area.y + y)) {
                out.SetPixel(x, y, screen.Pixel(area.x + x, area.y + y));
            }
        }
    }
    return out;
}

bool SamePixels(const Surface& a, const Surface& b) {
    // Checked first, so that the loops below can read both pictures with the same coordinates.
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The screen's top byte is forced to 0xFF before comparing, so the wanted pixel must carry 0xFF
// there too: 0x00123456 on the screen matches 0xFF123456, and a wanted 0x00123456 matches nothing.
int CountPixels(const Surface& screen, const ScreenRect& area, std::uint32_t pixel) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (screen.Contains(x, y) && (screen.Pixel(x, y) | 0xFF000000u) == pixel) {
                ++count;
            }
        }
    }
    return count;
}

// Gives the smallest rectangle around the differing pixels, within the part both pictures have.
// Changes at (3, 5) and (9, 6) give x 3, y 5, width 7, height 2.
std::optional<ScreenRect> ChangedArea(const Surface& before, const Surface& after) {
    int left = after.Width(), top = after.Height(), right = -1, bottom = -1;
    for (int y = 0; y < std::min(before.Height(), after.Height()); ++y) {
        for (int x = 0; x < std::min(before.Width(), after.Width()); ++x) {
            if (before.Pixel(x, y) != after.Pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right is still -1 only if no pixel differed.
    if (right < 0) {
        return std::nullopt;
    }
    return ScreenRect{left, top, right - left + 1, bottom - top + 1};
}
