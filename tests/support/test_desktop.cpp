/*
 * Builds a throwaway X desktop for a test, then drives and reads it from outside the program under
 * test. The constructor makes the temporary folder that holds logs, settings and tool output;
 * StartServer then opens m_display, which the readiness checks, captures and window queries share,
 * so the server has to come up before the window manager and the tray. Mouse and keyboard input
 * takes another path: a short-lived xdotool process that finds the server through m_displayName.
 * Readiness is found by polling with WaitUntil. At the end the desktop's own connection is closed
 * before the server is ended.
 */
#include "test_desktop.h"

#include "platform/gdi/png_file.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Only the notification area, at the top of the screen, with icons of 24 pixels.
constexpr const char* kTrayConfig = R"(panel_items = S
panel_size = 100% 32
panel_position = top center horizontal
panel_layer = top
panel_monitor = all
systray_padding = 4 4 4
systray_icon_size = 24
systray_sort = ascending
)";

constexpr int kAttempts = 3;
// Bounds the wait of one attempt, not of all of them: a tray that keeps running but never takes
// its selection uses 3 x 30 s before StartTray gives up.
constexpr auto kPartTimeout = 30s;

// The window a root-level property names, or None.
Window WindowProperty(Display* display, Window window, const char* name) {
    Atom property = XInternAtom(display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window value = None;
    // Format 32 data arrives from Xlib as an array of longs, whatever the size of a long, hence
    // the cast through unsigned long. A property that is absent or of another type gives a count
    // of 0, and so None.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && count == 1 && format == 32) {
        value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    // Freed apart from the check above, since Xlib can hand back a buffer that holds no items.
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

// Errors from windows that vanish between two requests are expected while probing.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// A reparenting manager puts a window inside a frame, so a parent other than the root shows it was
// taken in, and IsViewable shows that the window and its ancestors are mapped. A window that has
// gone fails the query and counts as not managed.
bool Managed(Display* display, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    XWindowAttributes attributes{};
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return false;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent != root && XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// openbox names its check window before it is done starting, and a map request that reaches
// it in that stretch is dropped for good: the window stays unmapped. So the probe asks again
// every half second until a map is honoured; from then on the manager's loop runs.
bool ProbeManaged(const std::string& name, std::chrono::milliseconds timeout) {
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return false;
    }
    Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XStoreName(display, probe, "veltrane-probe");
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool managed = false;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        // The request only sits in Xlib's buffer here; the XQueryTree round trip in Managed sends
        // it. Mapping a window that is already mapped has no effect, so repeating is harmless. A
        // timeout of 5000 ms allows about ten requests.
        XMapWindow(display, probe);
        managed = CTestDesktop::WaitUntil([&] { return Managed(display, probe); },
                                          std::chrono::milliseconds(500));
    }
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return managed;
}

// A file that cannot be opened reads as empty text, so the failure messages built from logs need
// no check of their own.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

// Tries the two properties in order, and an empty first one falls through to the second. The
// length of 256 counts 32-bit units, so a title is cut at 1024 bytes. Only format 8 is taken as
// text, where the item count is the number of bytes.
std::string WindowTitle(Display* display, unsigned long window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 256, False,
                           AnyPropertyType, &type, &format, &items, &after, &data);
        std::string title = data != nullptr && format == 8
                                ? std::string(reinterpret_cast<char*>(data), items)
                                : std::string();
        if (data != nullptr) {
            XFree(data);
        }
        if (!title.empty()) {
            return title;
        }
    }
    return {};
}

// A point outside both pictures counts as equal, and a point inside only one counts as a
// difference, so captures of unequal size differ wherever the area reaches past the smaller. An
// empty area is equal by definition.
bool SameArea(const Surface& a, const Surface& b, const ScreenRect& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (a.Contains(x, y) != b.Contains(x, y) ||
                (a.Contains(x, y) && a.Pixel(x, y) != b.Pixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

CTestDesktop::CTestDesktop(TestDesktopOptions options) : m_options(options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-desktop-XXXXXX");
    // mkdtemp writes the final name into the pattern's own buffer. If it fails, m_dir stays empty,
    // and StartServerOnce refuses to start on that.
    if (mkdtemp(pattern.data()) != nullptr) {
        m_dir = pattern;
        // These three are the folders that Environment hands to programs as their XDG folders.
        MakeFolder("config");
        MakeFolder("runtime");
        MakeFolder("cache");
    }
}

// Clients go before the server they are connected to, and the desktop's own connection is closed
// before the server ends, because Xlib exits the process when a server disappears under an open
// connection. The folder goes last, once the processes logging into it have been told to end.
CTestDesktop::~CTestDesktop() {
    m_programs.clear();
    m_tray.Kill();
    m_windowManager.Kill();
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
    m_server.Kill();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

// Returns false so that a caller can record the reason and leave in one statement.
bool CTestDesktop::Fail(const std::string& error) {
    m_error = error;
    return false;
}

// The order matters: the manager and the tray are both checked through the connection that
// StartServer opens. The first part that fails ends the start, and its message stays in m_error.
bool CTestDesktop::Start() {
    if (!StartServer()) {
        return false;
    }
    if (m_options.windowManager && !StartWindowManager()) {
        return false;
    }
    return !m_options.tray || StartTray(m_options.trayOwnVisual);
}

bool CTestDesktop::StartServer() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Each attempt draws a new display number, so losing one number to another server does not
        // spoil the next try.
        if (StartServerOnce()) {
            return true;
        }
    }
    return Fail("Xvfb did not start: " + ReadFile(m_dir + "/xvfb.log"));
}

// A display number nobody on the machine is using. The socket folder is shared by every
// process here, but the lock files Xvfb picks free numbers by are not always (sandboxes with
// a /tmp of their own), so two servers could take one number and a client would reach the
// other one. A number drawn at random from a wide range, with no socket yet, avoids that.
static std::string FreeDisplayNumber() {
    // One generator per process, seeded once, so that test processes running side by side draw
    // different sequences. After 100 taken numbers the result is empty, which StartServerOnce
    // treats as a failed attempt.
    static std::mt19937 draw{std::random_device{}()};
    std::uniform_int_distribution<int> numbers(1000, 59999);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string number = std::to_string(numbers(draw));
        // For 1234 these are /tmp/.X11-unix/X1234 and /tmp/.X1234-lock; either one rules the
        // number out.
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
            return number;
        }
    }
    return {};
}

// Xvfb writes the display number to the pipe once it accepts clients. -noreset: the server
// would otherwise reset whenever its last client leaves, and a window manager connecting at
// that moment is turned away.
bool CTestDesktop::StartServerOnce() {
    int ready[2];
    std::string wanted = FreeDisplayNumber();
    // The pipe is made last, so that leaving because of an earlier condition has no descriptors to
    // close.
    if (m_dir.empty() || wanted.empty() || pipe(ready) != 0) {
        return false;
    }
    std::string size = std::to_string(m_options.width) + "x" + std::to_string(m_options.height);
    // The server is told the write end by its descriptor number, so that same number has to be
    // open in the child.
    bool started =
        m_server.SpawnTied({"Xvfb", ":" + wanted, "-displayfd", std::to_string(ready[1]), "-screen",
                            "0", size + "x24", "-nolisten", "tcp", "-noreset"},
                           CurrentEnvironment({"DISPLAY"}), m_dir + "/xvfb.log", ready[1]);
    // This process must drop its own copy of the write end. Otherwise a server that dies before
    // answering would leave the pipe open, and the read below would wait forever instead of seeing
    // its end.
    close(ready[1]);
    std::string number;
    char c = 0;
    // Read byte by byte up to the newline: "1234\n" gives "1234". If the server ends without
    // writing, the loop stops at once and the empty number marks the failure.
    while (started && read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        m_server.Kill();
        return false;
    }
    m_displayName = ":" + number;
    m_display = XOpenDisplay(m_displayName.c_str());
    if (m_display == nullptr) {
        m_server.Kill();
        return false;
    }
    // The handler belongs to the whole process, not to this connection: from here on, protocol
    // errors on other Xlib connections of the test are ignored too. Xlib's default handler would
    // end the process at the first one.
    XSetErrorHandler(IgnoreErrors);
    return true;
}

bool CTestDesktop::StartWindowManager() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (StartWindowManagerOnce()) {
            return true;
        }
        // A manager that runs but did not pass the checks could still hold WM_S0, which the next
        // one needs.
        m_windowManager.Kill();
    }
    return Fail("openbox did not take the screen: " + ReadFile(m_dir + "/openbox.log"));
}

// The manager's own folders keep the user's configuration out and let managers of desktops
// side by side write their caches without meeting.
bool CTestDesktop::StartWindowManagerOnce() {
    if (m_display == nullptr) {
        return false;
    }
    std::vector<std::string> environment =
        Environment({"XDG_CONFIG_HOME=" + MakeFolder("openbox-config"),
                     "XDG_CACHE_HOME=" + MakeFolder("openbox-cache")});
    if (!m_windowManager.SpawnTied({"openbox", "--sm-disable"}, environment,
                                   m_dir + "/openbox.log")) {
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + kPartTimeout;
    // The wait also ends when openbox exits, so that a crash is not waited out for 30 s. True
    // therefore means either ready or dead, and Running() is asked again below to tell them apart.
    bool announced = WaitUntil(
        [&] { return !m_windowManager.Running() ? true : WindowManagerReady(); }, kPartTimeout);
    if (!announced || !m_windowManager.Running()) {
        return false;
    }
    // Announced is not yet managing: openbox names its check window before its event loop
    // runs. A window it has reparented and mapped shows that loop at work.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The probe gets what is left of the 30 s, but at least 5 s: a manager ready after 2 s leaves
    // about 28 s, and one ready after 29 s is still given 5 s.
    return ProbeManaged(m_displayName, std::max(left, std::chrono::milliseconds(5000)));
}

// A root property outlives the manager that set it, so the named window must also carry the
// property and point at itself. Asking a window that is gone fails with an error that IgnoreErrors
// swallows, and reads as None. The server drops a selection when its owner goes, so an owner of
// WM_S0 is a live one.
bool CTestDesktop::WindowManagerReady() const {
    Window root = DefaultRootWindow(m_display);
    Window check = WindowProperty(m_display, root, "_NET_SUPPORTING_WM_CHECK");
    return check != None && WindowProperty(m_display, check, "_NET_SUPPORTING_WM_CHECK") == check &&
           XGetSelectionOwner(m_display, XInternAtom(m_display, "WM_S0", False)) != None;
}

unsigned long CTestDesktop::TrayOwner() const {
    if (m_display == nullptr) {
        return None;
    }
    return XGetSelectionOwner(m_display, XInternAtom(m_display, "_NET_SYSTEM_TRAY_S0", False));
}

bool CTestDesktop::StartTray(bool ownVisual) {
    std::string config = m_dir + "/tint2rc";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // tint2 reads it. The background colour has to stay equal to kOpaqueTrayColour.
    std::ofstream(config) << kTrayConfig
                          << (ownVisual ? ""
                                        : "disable_transparency = 1\n"
                                          "rounded = 0\nborder_width = 0\n"
                                          "background_color = #3366cc 100\n"
                                          "border_color = #000000 0\n"
                                          "panel_background_id = 1\n");
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!m_tray.SpawnTied({"tint2", "-c", config}, Environment(), m_dir + "/tint2.log")) {
            continue;
        }
        // As with the window manager, the wait also ends when the process exits, so the owner is
        // asked for again before calling it a success.
        if (WaitUntil([&] { return TrayOwner() != None || !m_tray.Running(); }, kPartTimeout) &&
            TrayOwner() != None) {
            return true;
        }
        m_tray.Kill();
    }
    return Fail("tint2 did not take the tray: " + ReadFile(m_dir + "/tint2.log"));
}

// SIGKILL leaves the panel no chance to tidy up; the server itself releases the tray selection
// when the panel's connection drops.
void CTestDesktop::KillTray() {
    m_tray.Kill(SIGKILL);
}

void CTestDesktop::KillServer() {
    // Our own connection goes first: Xlib ends the process when a connection's server
    // vanishes under it.
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
        // Null makes the captures, RootPixel, TrayOwner and the other window queries return their
        // empty results, and keeps the destructor from closing the connection a second time.
        m_display = nullptr;
    }
    // The server goes first, so the tray and the manager do not leave in good order before it.
    // Programs started by Spawn are not touched here and live through the loss of their display.
    m_server.Kill(SIGKILL);
    m_tray.Kill(SIGKILL);
    m_windowManager.Kill(SIGKILL);
}

std::string CTestDesktop::MakeFolder(const std::string& name) const {
    std::string path = m_dir + "/" + name;
    // A folder that already exists is no obstacle: the path is returned all the same, which lets a
    // second attempt at the window manager use its folders again. Only the last level is created,
    // so a nested name needs its parent first.
    mkdir(path.c_str(), 0700);
    return path;
}

std::vector<std::string> CTestDesktop::Environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> environment = CurrentEnvironment();
    const char* audio = std::getenv("VELTRANE_AUDIO");
    SetEnvironment(environment,
                   {"DISPLAY=" + m_displayName, "VELTRANE_DISPLAY=x11",
                    "XDG_CONFIG_HOME=" + m_dir + "/config", "XDG_RUNTIME_DIR=" + m_dir + "/runtime",
                    "XDG_CACHE_HOME=" + m_dir + "/cache",
                    std::string("VELTRANE_AUDIO=") + (audio ? audio : "null")});
    // Applied second so that the caller's entries win; StartWindowManagerOnce gives openbox its
    // own config and cache folders this way.
    SetEnvironment(environment, extra);
    return environment;
}

// Needs a started server, since m_displayName is empty until then. The variables stay set after
// the desktop is gone.
void CTestDesktop::UseInThisProcess() const {
    setenv("DISPLAY", m_displayName.c_str(), 1);
    setenv("VELTRANE_DISPLAY", "x11", 1);
    setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_dir + "/runtime").c_str(), 1);
}

CTestProcess* CTestDesktop::Spawn(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& extraEnvironment) {
    if (argv.empty()) {
        return nullptr;
    }
    auto process = std::make_unique<CTestProcess>();
    if (!process->Spawn(argv, Environment(extraEnvironment), LogOf(argv[0]))) {
        return nullptr;
    }
    // The desktop keeps ownership, so the caller must not delete the result. The process is held
    // by pointer, so the address returned stays good while later programs make the vector grow.
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

// The name is the only key: two programs with the same base name, even from different folders,
// share one log path.
std::string CTestDesktop::LogOf(const std::string& program) const {
    return m_dir + "/" + BaseName(program) + ".log";
}

int CTestDesktop::RunTool(const std::vector<std::string>& argv, std::string* output,
                          std::chrono::milliseconds timeout) const {
    // Tests run tools from helper threads too; each run has an output file of its own.
    static std::atomic<unsigned> counter{0};
    std::string file = m_dir + "/run-" + std::to_string(counter.fetch_add(1)) + ".out";
    // Tools get this process's environment with only DISPLAY changed, not the desktop's XDG
    // folders that Spawn gives to programs.
    std::vector<std::string> environment = CurrentEnvironment();
    SetEnvironment(environment, {"DISPLAY=" + m_displayName});
    CTestProcess tool;
    if (!tool.Spawn(argv, environment, file)) {
        return -1;
    }
    int status = tool.WaitForExit(timeout);
    // Output is handed over only for exit status 0; whatever a failing tool printed is dropped
    // with the file.
    if (output != nullptr) {
        *output = status == 0 ? ReadFile(file) : std::string();
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return status;
}

// The status is lost here, so a tool that failed and one that printed nothing look the same. Use
// Xdotool where success itself matters.
std::string CTestDesktop::Run(const std::vector<std::string>& argv,
                              std::chrono::milliseconds timeout) const {
    std::string output;
    RunTool(argv, &output, timeout);
    return output;
}

bool CTestDesktop::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunTool(argv, nullptr, std::chrono::seconds(30)) == 0;
}

// xdotool prints one decimal id per line, so "4194307\n4194310\n" becomes two entries. No match
// and a failed search both give an empty list. For a search by process id, the id is passed as
// decimal text.
std::vector<unsigned long> CTestDesktop::FindWindows(WindowSearch by, const std::string& what,
                                                     bool onlyVisible) const {
    std::vector<std::string> argv{"xdotool", "search"};
    if (onlyVisible) {
        argv.push_back("--onlyvisible");
    }
    argv.push_back(by == WindowSearch::Name ? "--name"
                                            : (by == WindowSearch::Class ? "--class" : "--pid"));
    argv.push_back(what);
    std::istringstream lines(Run(argv));
    std::vector<unsigned long> windows;
    unsigned long window = 0;
    while (lines >> window) {
        windows.push_back(window);
    }
    return windows;
}

// --sync waits for the pointer to move, which it never does when it is there already.
bool CTestDesktop::MouseMove(int x, int y) const {
    Window root = None;
    Window child = None;
    int rootX = -1;
    int rootY = -1;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    // The server is asked directly first. Without this shortcut, a move to where the pointer
    // already stands would wait out Xdotool's 30 s and come back false.
    if (m_display != nullptr &&
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY,
                      &windowX, &windowY, &mask) != 0 &&
        rootX == x && rootY == y) {
        return true;
    }
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

// The server takes the move before the clicks; no --sync on this move, which never ends when
// the pointer is there already.
bool CTestDesktop::Click(int x, int y, unsigned button, int count) const {
    // Move and clicks go through one xdotool process, and so over one connection that keeps their
    // order. A count of 2 gives two clicks 50 ms apart, close enough for a double click.
    return Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
                    std::to_string(count), "--delay", "50", std::to_string(button)});
}

// The button stays down after the xdotool process has ended, so MouseMove calls made before the
// matching MouseUp act as a drag.
bool CTestDesktop::MouseDown(unsigned button) const {
    return Xdotool({"mousedown", std::to_string(button)});
}

bool CTestDesktop::MouseUp(unsigned button) const {
    return Xdotool({"mouseup", std::to_string(button)});
}

bool CTestDesktop::Key(const std::string& keys) const {
    return Xdotool({"key", "--delay", "30", keys});
}

// At 30 ms a character, a text of about 1000 characters reaches the 30 s limit in Xdotool.
bool CTestDesktop::Type(const std::string& text) const {
    return Xdotool({"type", "--delay", "30", text});
}

std::string CTestDesktop::ArtifactsFolder() {
    return VELTRANE_ARTIFACTS_DIR;
}

std::optional<Surface> CTestDesktop::Capture() const {
    return CaptureArea(ScreenRect{0, 0, m_options.width, m_options.height});
}

std::optional<Surface> CTestDesktop::CaptureArea(const ScreenRect& area) const {
    // XGetImage refuses a rectangle that leaves the root window, so the bounds are checked here:
    // on a screen 800 wide, x 790 with width 20 ends at 810 and gives nothing.
    if (m_display == nullptr || area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0 ||
        area.x + area.width > m_options.width || area.y + area.height > m_options.height) {
        return std::nullopt;
    }
    Window root = DefaultRootWindow(m_display);
    XImage* image = XGetImage(m_display, root, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    Surface shot(image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // The root has 24 bits of colour, so the top byte is masked off and set to opaque;
            // comparisons then depend on the colour alone.
            shot.SetPixel(
                x, y, 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu));
        }
    }
    XDestroyImage(image);
    return shot;
}

// Needs at least two captures, as the first has nothing to be compared with. At rest means that
// two captures in a row, some 20 ms apart, agree inside the area. A timeout still returns the last
// capture, with nothing to mark it, so the caller has to check the picture again.
std::optional<Surface> CTestDesktop::CaptureWhen(const ScreenRect& settled,
                                                 const std::function<bool(const Surface&)>& shows,
                                                 std::chrono::milliseconds timeout) const {
    std::optional<Surface> previous;
    std::optional<Surface> screen;
    WaitUntil(
        [&] {
            previous = std::move(screen);
            screen = Capture();
            // The caller's check comes last, so it runs only on a picture that has settled.
            return screen && previous && SameArea(*previous, *screen, settled) &&
                   (!shows || shows(*screen));
        },
        timeout);
    return screen;
}

std::optional<Surface> CTestDesktop::Screenshot(const std::string& name) const {
    std::optional<Surface> shot = Capture();
    if (shot) {
        SaveArtifact(*shot, name);
    }
    return shot;
}

// The name may hold folders: "tray/menu" is written to tray/menu.png under the artifacts folder,
// and tray is created when it is absent.
void CTestDesktop::SaveArtifact(const Surface& picture, const std::string& name) {
    std::filesystem::path path = std::filesystem::path(ArtifactsFolder()) / (name + ".png");
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    WritePng(picture, path.string());
}

std::optional<std::uint32_t> CTestDesktop::RootPixel(int x, int y) const {
    // Coordinates count from 0, so on a screen 800 wide the last valid x is 799.
    if (m_display == nullptr || x < 0 || y < 0 || x >= m_options.width || y >= m_options.height) {
        return std::nullopt;
    }
    XImage* image =
        XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    std::uint32_t pixel =
        0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixel;
}

std::optional<ShownCursor> CTestDesktop::CursorShown() const {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XFixes expects a client to state its version before it makes other requests, so the version
    // query is needed even though its numbers are not used.
    if (m_display == nullptr || !XFixesQueryExtension(m_display, &eventBase, &errorBase) ||
        !XFixesQueryVersion(m_display, &major, &minor)) {
        return std::nullopt;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(m_display);
    if (image == nullptr) {
        return std::nullopt;
    }
    ShownCursor shown;
    shown.pixels = Surface(image->width, image->height, 0);
    shown.hotX = image->xhot;
    shown.hotY = image->yhot;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // Xlib hands each 32-bit pixel over in a long.
            shown.pixels.SetPixel(x, y,
                                  static_cast<std::uint32_t>(image->pixels[y * image->width + x]));
        }
    }
    // Xlib allocates the picture and its pixels as one block, so this single call frees both.
    XFree(image);
    return shown;
}

std::vector<ShownWindow> CTestDesktop::UnmanagedWindows() const {
    std::vector<ShownWindow> popups;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (m_display == nullptr || XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent,
                                           &children, &count) == 0) {
        return popups;
    }
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // openbox keeps a check window of its own mapped off the screen.
        if (XGetWindowAttributes(m_display, children[i], &attributes) != 0 &&
            attributes.override_redirect && attributes.map_state == IsViewable &&
            attributes.x + attributes.width > 0 && attributes.y + attributes.height > 0 &&
            attributes.x < m_options.width && attributes.y < m_options.height) {
            popups.push_back(
                ShownWindow{children[i], ScreenRect{attributes.x, attributes.y, attributes.width,
                                                    attributes.height}});
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return popups;
}

// The question is _NET_REQUEST_FRAME_EXTENTS, which a manager answers for a window it has not
// taken in by setting _NET_FRAME_EXTENTS on it; the window is never mapped, so nothing on the
// screen or its focus changes.
bool CTestDesktop::WindowManagerCaughtUp(std::chrono::milliseconds timeout) const {
    if (m_display == nullptr) {
        return false;
    }
    Window root = DefaultRootWindow(m_display);
    Window probe = XCreateSimpleWindow(m_display, root, 0, 0, 10, 10, 0, 0, 0);
    Atom extents = XInternAtom(m_display, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(m_display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // Sent to the root with the substructure masks, which is how a client message reaches the
    // window manager rather than the probe's own client.
    XSendEvent(m_display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(m_display);
    bool answered = WaitUntil(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(m_display, probe, extents, 0, 4, False, AnyPropertyType, &type,
                               &format, &items, &after, &data);
            if (data != nullptr) {
                XFree(data);
            }
            // The type stays None until the property exists, so its presence is the whole answer;
            // the extents themselves are not read.
            return type != None;
        },
        timeout);
    XDestroyWindow(m_display, probe);
    // Without the flush, the destroy request could sit in Xlib's buffer and the probe would linger
    // on the server until the next request.
    XFlush(m_display);
    return answered;
}

// The condition is tried before the clock, so a timeout of zero still checks once, and a condition
// that comes true during the last sleep counts. A slow done() is not interrupted, so the wait can
// run past the timeout by one call and one sleep.
bool CTestDesktop::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}
