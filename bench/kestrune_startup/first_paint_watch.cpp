#include "bench/kestrune_startup/first_paint_watch.h"

#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/position_api.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// The top row of the main window's gradient: nothing else on the screen has this colour, so
// seeing it in a window's client area means the window has painted.
constexpr std::uint32_t kGradientTop = PixelFromColorRef(0x00EEF3F4u); // RGB(244, 243, 238)

struct Search {
    HeadlessDisplay* display = nullptr;
    HWND found = nullptr;
};

BOOL LookAtWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    POINT origin{4, 4};
    ClientToScreen(window, &origin);
    Surface patch;
    RECT area{origin.x, origin.y, origin.x + 1, origin.y + 1};
    if (search->display->ReadScreen(area, patch) && patch.Width() == 1 &&
        patch.Pixel(0, 0) == kGradientTop) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void Say(int fd, const std::string& line) {
    std::string text = line + "\n";
    ssize_t ignored = write(fd, text.data(), text.size());
    (void)ignored;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

// The process's CPU time over `seconds`, as the line "<label> <span s> <cpu s>".
std::string MeasureCpu(const char* label, int seconds) {
    double before = ProcessCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    double cpu = ProcessCpuSeconds() - before;
    double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[96];
    std::snprintf(line, sizeof line, "%s %.3f %.6f", label, span, cpu);
    return line;
}

namespace {

HWND WaitForPaint(WatchPlan& plan) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The child installs the display before this thread starts.
    Search search;
    search.display = ActiveHeadlessDisplay();
    while (!plan.ended.load() && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return nullptr;
}

} // namespace

void WatchFirstPaint(WatchPlan& plan) {
    HWND window = WaitForPaint(plan);
    if (!window) {
        Say(plan.reportFd, "no-paint");
        return;
    }
    Say(plan.reportFd, "painted");
    if (plan.sweepSeconds > 0) {
        // Shown: the sweep and the banner's repaints.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Say(plan.reportFd, MeasureCpu("cpu-shown", plan.sweepSeconds));
        // The caption's close button: the window hides and the sweep goes on.
        PostMessageA(window, WM_CLOSE, 0, 0);
        while (IsWindowVisible(window) && !plan.ended.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Say(plan.reportFd, MeasureCpu("cpu", plan.sweepSeconds));
    }
    // Escape: the modal run ends at once and the program shuts down in order.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
}
