/*
 * Reads processes through /proc and their windows through the X server, for programs run on a test
 * desktop. The /proc readers take a bare pid and keep nothing between calls, so a caller gets a
 * cost by subtracting two readings. The window helpers poll through WaitUntil, because a program
 * maps and resizes its windows in its own time. StartKestrune builds on them: it spawns the
 * program, finds its window, locates the client area in a screenshot and derives the point to
 * click from it.
 */
#include "bench/presenting/desktop_programs.h"

#include "tests/kestrune/e2e/client_origin.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr int kDetailsX = 103 + 48 / 2; // the button's centre, in dialog units
constexpr int kDetailsY = 115 + 14 / 2;

// Dialog units to pixels with the 7 x 12 base units of the dialog font.
int DialogX(int units) {
    // Adding half the divisor rounds to the nearest pixel: the centre's 127 units across give (889
    // + 2) / 4 = 222, and its 122 units down give (1464 + 4) / 8 = 183.
    return (units * 7 + 2) / 4;
}
int DialogY(int units) {
    return (units * 12 + 4) / 8;
}

// Takes the number after the first word, so "Rss:  5120 kB" gives 5120; a line without a number
// gives 0.
long Field(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    long value = 0;
    words >> name >> value;
    return value;
}

} // namespace

double ProcessCpuSeconds(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    if (error) {
        return -1;
    }
    double total = 0;
    for (const auto& task : tasks) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long runNs = 0;
        // A thread may end between the listing and this read; it then adds nothing. The first
        // number in schedstat is the time spent running, in nanoseconds.
        if (stat >> runNs) {
            total += static_cast<double>(runNs) / 1e9;
        }
    }
    return total;
}

std::optional<MemoryFigures> ReadMemory(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    if (!rollup) {
        return std::nullopt;
    }
    MemoryFigures figures;
    std::string line;
    while (std::getline(rollup, line)) {
        // Matching from column 0 with the colon keeps longer names such as "Pss_Dirty:" out of the
        // Pss figure.
        if (line.rfind("Rss:", 0) == 0) {
            figures.rss = Field(line);
        } else if (line.rfind("Pss:", 0) == 0) {
            figures.pss = Field(line);
        } else if (line.rfind("Private_Clean:", 0) == 0) {
            figures.privateClean = Field(line);
        } else if (line.rfind("Private_Dirty:", 0) == 0) {
            figures.privateDirty = Field(line);
        }
    }
    return figures;
}

std::string PrivateByMapping(pid_t pid, int lines) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, long> byName;
    std::string line;
    std::string current;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // Field lines open with a word ending in a colon, while a header opens with an address
        // range such as 7f10-7f20.
        if (first.find('-') != std::string::npos && first.back() != ':') {
            // A mapping's header: range, permissions, offset, device, inode, then the name.
            std::string skip;
            words >> skip >> skip >> skip >> skip;
            // Must come before the read: at the end of a nameless header getline leaves the string
            // untouched, and the previous mapping's name would stay.
            current.clear();
            std::getline(words >> std::ws, current);
            if (current.empty()) {
                current = "[anonymous]";
            }
        } else if (first == "Private_Dirty:") {
            // A file is usually mapped in several pieces, which add up here under its full path.
            byName[current] += Field(line);
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [name, kib] : byName) {
        sorted.emplace_back(kib, std::filesystem::path(name).filename().string().empty()
                                     ? name
                                     : std::filesystem::path(name).filename().string());
    }
    // Sorting through reverse iterators puts the largest first.
    std::sort(sorted.rbegin(), sorted.rend());
    std::ostringstream out;
    for (int i = 0; i < lines && i < static_cast<int>(sorted.size()); ++i) {
        out << "    " << sorted[i].first << " KiB  " << sorted[i].second << "\n";
    }
    return out.str();
}

std::optional<ScreenRect> WindowPlace(const CTestDesktop& desktop, unsigned long window) {
    Display* x = desktop.GetDisplay();
    XWindowAttributes attributes{};
    if (!window || !x || !XGetWindowAttributes(x, window, &attributes)) {
        return std::nullopt;
    }
    int left = 0;
    int top = 0;
    Window child = 0;
    // The window's own x and y are relative to its parent, which may be a window manager's frame,
    // so its corner is translated to the root window instead.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    return ScreenRect{left, top, attributes.width, attributes.height};
}

bool WaitForHeight(const CTestDesktop& desktop, unsigned long window, int height) {
    return CTestDesktop::WaitUntil(
        [&] {
            std::optional<ScreenRect> place = WindowPlace(desktop, window);
            return place && place->height == height;
        },
        std::chrono::seconds(10));
}

// Returns 0 when no window turns up before the wait ends.
unsigned long WaitForWindowOf(const CTestDesktop& desktop, pid_t pid) {
    unsigned long found = 0;
    CTestDesktop::WaitUntil([&] {
        std::vector<unsigned long> windows =
            desktop.FindWindows(WindowSearch::Pid, std::to_string(pid), true);
        found = windows.empty() ? 0 : windows.front();
        return found != 0;
    });
    return found;
}

std::optional<KestruneOnDesktop> StartKestrune(CTestDesktop& desktop, const std::string& program) {
    KestruneOnDesktop run;
    run.process = desktop.Spawn({program}, {"VELTRANE_AUDIO=null"});
    if (run.process == nullptr) {
        return std::nullopt;
    }
    // The main window is the largest the process maps (the tray icon's is small).
    std::optional<std::pair<int, int>> origin;
    CTestDesktop::WaitUntil([&] {
        for (unsigned long window :
             desktop.FindWindows(WindowSearch::Pid, std::to_string(run.process->Pid()), true)) {
            std::optional<ScreenRect> place = WindowPlace(desktop, window);
            if (place && place->width > 200) {
                run.window = window;
                run.collapsed = *place;
            }
        }
        // Without a window there is no place to search, so the screenshot is left for a later
        // poll.
        if (run.window == 0) {
            return false;
        }
        std::optional<Surface> screen = desktop.Capture();
        origin = screen ? FindClientOrigin(*screen, run.collapsed) : std::nullopt;
        return origin.has_value();
    });
    if (!origin) {
        return std::nullopt;
    }
    run.detailsX = origin->first + DialogX(kDetailsX);
    run.detailsY = origin->second + DialogY(kDetailsY);
    // Painted and at rest before anything is measured.
    desktop.CaptureWhen(run.collapsed);
    return run;
}
