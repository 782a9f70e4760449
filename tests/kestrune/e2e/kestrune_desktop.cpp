/*
 * Adapts the shared CTestDesktop to the calls that the kestrune tests make, and adds the search
 * for tray icons and popup menus, the moving of windows and the root picture. One State holds the
 * desktop, whether it started, and the programs spawned on it. Searches, input and captures go
 * through that desktop, while window attributes and the root background are handled with Xlib over
 * its connection. Several methods hand that connection straight to Xlib, so Ready must be true
 * first. Nested lookups use 0ms, which leaves the waiting to the outer timeout.
 */
#include "tests/kestrune/e2e/kestrune_desktop.h"

#include "tests/support/test_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// Anchored and escaped, so that a title is matched whole and literally: "a+b" becomes "^a\+b$".
std::string RegexOf(const std::string& text) {
    std::string out = "^";
    for (char c : text) {
        if (std::strchr(".[]()*+?^$|\\{}", c)) {
            out += '\\';
        }
        out += c;
    }
    return out + "$";
}

// The first mapped window below `window` of an icon's size, in screen coordinates.
std::optional<ScreenRect> IconBelow(Display* x, Window window, int depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // The call at depth 4 still reads its window's children and the one at depth 5 returns at
    // once, so the search ends five levels below the panel.
    if (depth > 4 || !XQueryTree(x, window, &root, &parent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<ScreenRect> icon;
    for (unsigned int i = 0; i < count && !icon; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        // A window of 24 by 24 is taken for the icon; one of 300 by 32 is treated as a container
        // and searched in turn. The first find ends the loop at every level.
        if (attributes.width >= 8 && attributes.width <= 48 && attributes.height >= 8 &&
            attributes.height <= 48) {
            int left = 0, top = 0;
            Window child = 0;
            XTranslateCoordinates(x, children[i], root, 0, 0, &left, &top, &child);
            icon = ScreenRect{left, top, attributes.width, attributes.height};
        } else {
            icon = IconBelow(x, children[i], depth + 1);
        }
    }
    if (children) {
        XFree(children);
    }
    return icon;
}

} // namespace

// Aims 17 pixels in from the right edge and 16 down from the top: a window at (100, 50) that is
// 400 wide gives (483, 66).
std::pair<int, int> CaptionCloseButton(const ScreenRect& window) {
    return {window.x + window.width - 3 - 14, window.y + 3 + 13};
}

struct KestruneDesktop::State {
    CTestDesktop desktop{
        TestDesktopOptions{true, true, true, kWholeScreen.width, kWholeScreen.height}};
    bool ready = false;
    // Keyed by the pid that Spawn returned; WaitExit can wait for no other. The objects are only
    // pointed to, and nothing here deletes them.
    std::map<pid_t, CTestProcess*> programs;
};

KestruneDesktop::KestruneDesktop() : m_state(new State) {
    m_state->ready = m_state->desktop.Start();
}

KestruneDesktop& KestruneDesktop::Shared() {
    static KestruneDesktop desktop;
    return desktop;
}

bool KestruneDesktop::Ready() const {
    return m_state->ready;
}

std::string KestruneDesktop::DisplayName() const {
    return m_state->desktop.DisplayName();
}

std::filesystem::path KestruneDesktop::ArtifactsDir() {
    std::filesystem::path dir = std::filesystem::path(CTestDesktop::ArtifactsFolder()) / "kestrune";
    std::filesystem::create_directories(dir);
    return dir;
}

// The log name is not used; LogOf finds a log by the program's name instead. A failed start gives
// -1, which Signal ignores and WaitExit does not find.
pid_t KestruneDesktop::Spawn(const std::vector<std::string>& argv, std::vector<std::string> env,
                             const std::string&) {
    CTestProcess* process = m_state->desktop.Spawn(argv, env);
    if (!process) {
        return -1;
    }
    m_state->programs[process->Pid()] = process;
    return process->Pid();
}

std::string KestruneDesktop::LogOf(const std::string& program) const {
    return m_state->desktop.LogOf(program);
}

std::optional<int> KestruneDesktop::WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
    auto found = m_state->programs.find(pid);
    if (found == m_state->programs.end()) {
        return std::nullopt;
    }
    int status = found->second->WaitForExit(timeout);
    if (status < 0) {
        return std::nullopt;
    }
    return status;
}

// kill takes 0 and negative numbers for whole groups of processes, so only real pids go through.
void KestruneDesktop::Signal(pid_t pid, int signal) {
    if (pid > 0) {
        kill(pid, signal);
    }
}

// The first of several matches is used, and found is set anew in each round, so a timeout leaves
// it 0.
unsigned long KestruneDesktop::FindWindow(const std::string& name,
                                          std::chrono::milliseconds timeout) const {
    unsigned long found = 0;
    CTestDesktop::WaitUntil(
        [&] {
            std::vector<unsigned long> windows =
                m_state->desktop.FindWindows(WindowSearch::Name, RegexOf(name), true);
            found = windows.empty() ? 0 : windows.front();
            return found != 0;
        },
        timeout);
    return found;
}

bool KestruneDesktop::WaitWindowGone(const std::string& name,
                                     std::chrono::milliseconds timeout) const {
    return CTestDesktop::WaitUntil([&] { return FindWindow(name, 0ms) == 0; }, timeout);
}

std::optional<ScreenRect> KestruneDesktop::Geometry(unsigned long window) const {
    Display* x = m_state->desktop.GetDisplay();
    XWindowAttributes attributes{};
    if (!window || !x || !XGetWindowAttributes(x, window, &attributes)) {
        return std::nullopt;
    }
    int left = 0, top = 0;
    Window child = 0;
    // A managed window usually sits inside the window manager's frame, so its own corner is
    // translated to the root; the size leaves the frame out.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    return ScreenRect{left, top, attributes.width, attributes.height};
}

unsigned long KestruneDesktop::ActiveWindow() const {
    return std::strtoul(m_state->desktop.Run({"xdotool", "getactivewindow"}).c_str(), nullptr, 10);
}

bool KestruneDesktop::WaitActive(unsigned long window, std::chrono::milliseconds timeout) const {
    return CTestDesktop::WaitUntil([&] { return ActiveWindow() == window; }, timeout);
}

std::optional<ShownWindow> KestruneDesktop::PopupMenu(pid_t program,
                                                      std::chrono::milliseconds timeout) const {
    // The menu is told from the program's other windows by its empty title. The loop has no break,
    // so of several untitled windows the last one listed is returned.
    std::optional<ShownWindow> menu;
    CTestDesktop::WaitUntil(
        [&] {
            for (unsigned long window :
                 m_state->desktop.FindWindows(WindowSearch::Pid, std::to_string(program), true)) {
                std::optional<ScreenRect> place = Geometry(window);
                if (place && WindowTitle(m_state->desktop.GetDisplay(), window).empty()) {
                    menu = ShownWindow{window, *place};
                }
            }
            return menu.has_value();
        },
        timeout);
    return menu;
}

// The pointer first goes to the bottom left corner, away from the icon, so that a tip can
// disappear. The result of WaitNoTip is not looked at: after its timeout the click is made all the
// same. An icon of 24 by 24 at (1200, 4) is right-clicked at (1212, 16).
std::optional<ShownWindow> KestruneDesktop::OpenTrayMenu(const ScreenRect& icon,
                                                         pid_t program) const {
    MovePointer(0, kWholeScreen.height - 1);
    WaitNoTip();
    Click(icon.x + icon.width / 2, icon.y + icon.height / 2, 3);
    return PopupMenu(program);
}

// A destroyed window has no attributes and counts as unmapped too. IsViewable needs every ancestor
// mapped, so hiding the frame is enough.
bool KestruneDesktop::WaitUnmapped(unsigned long window, std::chrono::milliseconds timeout) const {
    Display* x = m_state->desktop.GetDisplay();
    return CTestDesktop::WaitUntil(
        [&] {
            XWindowAttributes attributes{};
            return !XGetWindowAttributes(x, window, &attributes) ||
                   attributes.map_state != IsViewable;
        },
        timeout);
}

// The whole list of unmanaged windows has to be empty, so anything else in it, not just a tip,
// keeps this waiting.
bool KestruneDesktop::WaitNoTip(std::chrono::milliseconds timeout) const {
    return CTestDesktop::WaitUntil([&] { return m_state->desktop.UnmanagedWindows().empty(); },
                                   timeout);
}

void KestruneDesktop::Click(int x, int y, int button, int count) const {
    m_state->desktop.Click(x, y, static_cast<unsigned>(button), count);
}

void KestruneDesktop::MovePointer(int x, int y) const {
    m_state->desktop.MouseMove(x, y);
}

std::optional<ShownCursor> KestruneDesktop::CursorShown() const {
    return m_state->desktop.CursorShown();
}

// The keys are passed as separate arguments, so they are split at spaces here. Repeated spaces add
// no empty key: with two spaces in "Tab  Return", the second is found right at the start position,
// end equals at, and nothing is pushed.
void KestruneDesktop::Key(const std::string& keys) const {
    std::vector<std::string> args{"key", "--delay", "40"};
    std::size_t at = 0;
    while (at < keys.size()) {
        std::size_t end = keys.find(' ', at);
        end = end == std::string::npos ? keys.size() : end;
        if (end > at) {
            args.push_back(keys.substr(at, end - at));
        }
        at = end + 1;
    }
    m_state->desktop.Xdotool(args);
}

void KestruneDesktop::Type(const std::string& text) const {
    m_state->desktop.Type(text);
}

bool KestruneDesktop::IsUnmanagedPopupMenu(unsigned long window) const {
    Display* x = m_state->desktop.GetDisplay();
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x, window, &attributes) || !attributes.override_redirect) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), 0, 8, False,
                       XA_ATOM, &type, &format, &items, &after, &data);
    bool menu = false;
    Atom wanted = XInternAtom(x, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    // A window may list several types, and one match is enough. Xlib delivers 32-bit items as an
    // array of longs, which is why the data can be read as Atoms.
    for (unsigned long i = 0; data != nullptr && i < items; ++i) {
        menu = menu || reinterpret_cast<const Atom*>(data)[i] == wanted;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return menu;
}

bool KestruneDesktop::MoveWindow(unsigned long window, int x, int y) const {
    m_state->desktop.Xdotool(
        {"windowmove", std::to_string(window), std::to_string(x), std::to_string(y)});
    // The window manager may carry out the move later, so the new place is polled for. Geometry
    // reports the window's own corner, not its frame's, and that is what must equal x and y.
    return CTestDesktop::WaitUntil([&] {
        std::optional<ScreenRect> place = Geometry(window);
        return place && place->x == x && place->y == y;
    });
}

// The tile must not be empty: its width and height are divisors below.
bool KestruneDesktop::SetRootPicture(const Surface& tile) const {
    Display* x = m_state->desktop.GetDisplay();
    Window root = DefaultRootWindow(x);
    int screen = DefaultScreen(x);
    Pixmap pixmap = XCreatePixmap(x, root, static_cast<unsigned>(tile.Width()),
                                  static_cast<unsigned>(tile.Height()), 24);
    // XCreateImage wants writable memory and does not copy it, so this vector has to outlive the
    // image. Its pointer is taken out again before XDestroyImage, which would free it.
    std::vector<std::uint32_t> pixels(tile.Data(), tile.Data() + tile.Width() * tile.Height());
    XImage* image = XCreateImage(
        x, DefaultVisual(x, screen), 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
        static_cast<unsigned>(tile.Width()), static_cast<unsigned>(tile.Height()), 32, 0);
    GC gc = XCreateGC(x, pixmap, 0, nullptr);
    XPutImage(x, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(tile.Width()),
              static_cast<unsigned>(tile.Height()));
    XFreeGC(x, gc);
    image->data = nullptr; // the vector's
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(x, root, pixmap);
    // A new background shows only where the window is repainted, so the root is cleared.
    XClearWindow(x, root);
    XFreePixmap(x, pixmap); // the root keeps its own reference
    XSync(x, False);
    // The bottom right corner: the panel is along the top.
    const int x0 = kWholeScreen.width - 1;
    const int y0 = kWholeScreen.height - 1;
    // The root is tiled from its top left corner, hence the remainders: on a screen of 1280 by
    // 800, a tile of 64 by 64 shows its pixel (63, 31) in the corner. The mask leaves the alpha
    // byte out of the comparison.
    const std::uint32_t wanted = tile.Pixel(x0 % tile.Width(), y0 % tile.Height()) & 0xFFFFFFu;
    return CTestDesktop::WaitUntil([&] {
        std::optional<std::uint32_t> corner = m_state->desktop.RootPixel(x0, y0);
        return corner && (*corner & 0xFFFFFFu) == wanted;
    });
}

void KestruneDesktop::ClearRootPicture() const {
    Display* x = m_state->desktop.GetDisplay();
    // None on the root brings the server's own background back.
    XSetWindowBackgroundPixmap(x, DefaultRootWindow(x), None);
    XClearWindow(x, DefaultRootWindow(x));
    XSync(x, False);
}

Surface KestruneDesktop::Capture() const {
    std::optional<Surface> screen = m_state->desktop.Capture();
    return screen ? *screen : Surface();
}

Surface KestruneDesktop::CaptureArea(const ScreenRect& area) const {
    std::optional<Surface> part = m_state->desktop.CaptureArea(area);
    return part ? *part : Surface();
}

Surface KestruneDesktop::Screenshot(const std::string& name) const {
    std::optional<Surface> screen =
        m_state->desktop.Screenshot(name.empty() ? "kestrune/scratch/last" : "kestrune/" + name);
    return screen ? *screen : Surface();
}

// A picture is saved only when CaptureWhen delivers one; otherwise no artifact is written and a
// default Surface comes back.
Surface KestruneDesktop::ScreenshotWhen(const std::string& name, const ScreenRect& settled,
                                        const std::function<bool(const Surface&)>& shows,
                                        std::chrono::milliseconds timeout) const {
    std::optional<Surface> screen = m_state->desktop.CaptureWhen(settled, shows, timeout);
    if (!screen) {
        return Surface();
    }
    CTestDesktop::SaveArtifact(*screen,
                               name.empty() ? "kestrune/scratch/last" : "kestrune/" + name);
    return *screen;
}

// The tray is tint2's panel; a docked icon is a small mapped window somewhere inside it.
std::optional<ScreenRect> KestruneDesktop::TrayIcon(std::chrono::milliseconds timeout) const {
    std::optional<ScreenRect> icon;
    CTestDesktop::WaitUntil(
        [&] {
            for (unsigned long panel :
                 m_state->desktop.FindWindows(WindowSearch::Class, "^tint2$", false)) {
                icon = IconBelow(m_state->desktop.GetDisplay(), panel, 0);
                if (icon) {
                    break;
                }
            }
            return icon.has_value();
        },
        timeout);
    return icon;
}

// Empty means that IconBelow finds no mapped window of an icon's size in a panel.
bool KestruneDesktop::WaitTrayEmpty(std::chrono::milliseconds timeout) const {
    return CTestDesktop::WaitUntil([&] { return !TrayIcon(0ms); }, timeout);
}
