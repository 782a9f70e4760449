// tray_startup [runs]
//
// How long a program takes from just before it is spawned to its main window mapped, on a
// desktop of its own (Xvfb with openbox), first without any system tray and then with tint2's.
// kestrune (empty settings, silent sound, no session bus, so the X11 tray is the icon's only
// host) runs beside xmessage, the anchor, `runs` times each (9 by default), alternating; one
// line per case:
//   no tray: xmessage median <ms> ms | kestrune median <ms> ms (worst <ms>) = <ratio> x xmessage
//   tray:    ...
// A window counts as mapped once a viewable window with its title is on the screen, looked for
// every half millisecond over the desktop's own connection.
#include "tests/support/test_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A viewable window with this title at most two levels below `window` (a frame's client).
bool Shown(Display* x, Window window, const std::string& title, int depth) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (depth > 2 || !XQueryTree(x, window, &root, &parent, &children, &count)) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        found = WindowTitle(x, children[i]) == title || Shown(x, children[i], title, depth + 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

struct Program {
    const char* name;
    std::vector<std::string> argv;
    std::string title;
    std::vector<std::string> env;
};

// Milliseconds from the spawn to the window, or a negative number when it never came.
double StartOnce(CTestDesktop& desktop, const Program& program) {
    Display* x = desktop.GetDisplay();
    Clock::time_point start = Clock::now();
    CTestProcess* process = desktop.Spawn(program.argv, program.env);
    if (process == nullptr) {
        return -1;
    }
    double elapsed = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (Shown(x, DefaultRootWindow(x), program.title, 0)) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    process->Kill();
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void RunCase(CTestDesktop& desktop, const char* label, const Program& anchor,
             const Program& program, int runs) {
    std::vector<double> anchorMs;
    std::vector<double> programMs;
    for (int i = 0; i < runs; ++i) {
        anchorMs.push_back(StartOnce(desktop, anchor));
        programMs.push_back(StartOnce(desktop, program));
    }
    double anchorMedian = Median(anchorMs);
    double programMedian = Median(programMs);
    std::printf("%-8s %s median %.1f ms | %s median %.1f ms (worst %.1f) = %.2f x %s\n", label,
                anchor.name, anchorMedian, program.name, programMedian,
                *std::max_element(programMs.begin(), programMs.end()), programMedian / anchorMedian,
                anchor.name);
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    TestDesktopOptions options;
    options.width = 1280;
    options.height = 800;
    CTestDesktop desktop(options);
    if (!desktop.Start()) {
        std::fprintf(stderr, "tray_startup: %s\n", desktop.Error().c_str());
        return 1;
    }
    Program xmessage{"xmessage", {"xmessage", "-title", "anchor", "hello"}, "anchor", {}};
    Program kestrune{"kestrune",
                     {std::string(VELTRANE_BIN_DIR) + "/kestrune"},
                     "모기 퇴치용 프로그램 v1.0",
                     {"VELTRANE_AUDIO=null", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
                      "XDG_CONFIG_HOME=" + desktop.MakeFolder("kestrune-config")}};
    RunCase(desktop, "no tray:", xmessage, kestrune, runs);
    if (!desktop.StartTray()) {
        std::fprintf(stderr, "tray_startup: %s\n", desktop.Error().c_str());
        return 1;
    }
    RunCase(desktop, "tray:", xmessage, kestrune, runs);
    return 0;
}
