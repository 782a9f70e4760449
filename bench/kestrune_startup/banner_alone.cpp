/*
 * Plays the banner in a child control of a bare host window and reports its load cost, then its
 * running cost shown and hidden, as text lines on reportFd. The main thread owns the windows and
 * runs the message loop, while a second thread sleeps, measures and steers the host by posted
 * messages. HostProc turns those messages into the hide and the shutdown that ends the loop.
 */
#include "bench/kestrune_startup/banner_alone.h"

#include "bench/kestrune_startup/first_paint_watch.h"
#include "kestrune/resources/kestrune_ids.h"
#include "platform/afx/cwinapp.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/message_api.h"
#include "platform/user/window_api.h"
#include "widgets/animated_picture.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr UINT kHide = WM_APP + 1;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHide) {
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    // WM_CLOSE reaches DefWindowProcA, which destroys the window; the quit message posted here
    // then ends the loop in RunBannerAlone.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Say(int fd, const std::string& line) {
    std::string text = line + "\n";
    ssize_t ignored = write(fd, text.data(), text.size());
    (void)ignored;
}

// Counts the calling thread only, so both readings of a difference must come from the same thread.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int RunBannerAlone(int reportFd, int seconds) {
    InstallDisplay(CreateHeadlessDisplay());
    CWinApp app("kestrune");
    RegisterStandardControls();
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = HostProc;
    hostClass.lpszClassName = "BannerBenchHost";
    RegisterClassA(&hostClass);
    HWND host = CreateWindowExA(0, "BannerBenchHost", "banner", WS_POPUP | WS_VISIBLE, 10, 10, 340,
                                140, nullptr, nullptr, nullptr, nullptr);
    HWND control = CreateWindowExA(0, kStaticClass, "Banner ...", WS_CHILD | WS_VISIBLE, 20, 20,
                                   150, 50, host, reinterpret_cast<HMENU>(1010), nullptr, nullptr);
    CAnimatedPicture banner;
    if (!banner.SubclassWindow(control)) {
        Say(reportFd, "no-banner");
        return 1;
    }
    // What the main window's OnInitDialog spends on the banner before its first paint, in
    // processor time so that a busy machine does not blur it.
    const double before = ThreadCpuSeconds();
    const BOOL loaded = banner.LoadFromResource(MAKEINTRESOURCEA(IDR_BANNER), "GIF");
    if (loaded) {
        banner.Start();
    }
    // Read before the result is checked, so that reporting stays out of the interval; a failed
    // load discards the value.
    const double spent = ThreadCpuSeconds() - before;
    if (!loaded) {
        Say(reportFd, "no-banner");
        return 1;
    }
    char line[64];
    std::snprintf(line, sizeof line, "banner-load %.6f", spent);
    Say(reportFd, line);
    // Captures locals by reference, which holds because the thread is joined before the function
    // returns. With seconds = 20 it runs for about 42 s: two spans, each after a one-second pause
    // that keeps start-up or hiding out of the figure.
    std::thread timer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Say(reportFd, MeasureCpu("banner-shown", seconds));
        PostMessageA(host, kHide, 0, 0);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Say(reportFd, MeasureCpu("banner-hidden", seconds));
        PostMessageA(host, WM_CLOSE, 0, 0);
    });
    MSG message{};
    // GetMessageA gives 0 for the quit message and -1 for an error, so testing for more than 0
    // stops on both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    timer.join();
    return 0;
}
