// The time from a press on the File bar item to its popup fully shown on an X server, at two
// screen sizes, with the XP frame and shadow (the menu window hook installed) and without (the
// layer's own popup around the same XP items), in one run.
//
// Each screen size runs in a child process of its own (a process installs one display): a
// virtual X server of that size with a window manager, a marked owner window with kestrune's
// menu bar answering the menu messages as kestrune's main window does, and the press posted
// to it as the display would deliver it. "Fully shown" is when another connection reads back,
// from the root window, the popup's last row and its last item as they are drawn: the shadow
// darkening the desktop (or the plain frame without it) and the item's text area.
//
//   build/bin/menu_open_bench [openings per case]

#include "kestrune/resources/kestrune_ids.h"
#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cwnd.h"
#include "platform/display/choice/chosen_display.h"
#include "platform/gdi/sys_colors.h"
#include "platform/menu/menu_api.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "tests/support/test_desktop.h"
#include "xplook/hls_color.h"
#include "xplook/menu_conversion.h"
#include "xplook/menu_item_messages.h"
#include "xplook/menu_painting.h"
#include "xplook/menu_window_hook.h"
#include "xplook/menu_window_mark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRootColour = 0x6080A0; // what xsetroot is told, below
constexpr int kPressTimeoutMs = 2000;

std::uint32_t PixelOf(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}
std::uint32_t Scaled(std::uint32_t pixel, int factor) {
    auto channel = [&](int shift) { return (((pixel >> shift) & 0xFFu) * factor / 100) << shift; };
    return channel(16) | channel(8) | channel(0);
}

// kestrune's main window as far as its menus go: marked, its bar converted, each popup
// converted as it opens, and the items measured and drawn in the XP look.
class COwner : public CWnd {
public:
    std::function<void(HWND popup)> idle;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITMENUPOPUP:
            ConvertMenu(this, reinterpret_cast<HMENU>(wParam), IsMenuWindowMarked(this), FALSE);
            return 0;
        case WM_MEASUREITEM:
            MeasureMenuItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            return DrawMenuItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam), m_hWnd);
        case WM_ENTERIDLE:
            if (wParam == MSGF_MENU && idle) {
                idle(reinterpret_cast<HWND>(lParam));
            }
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

struct Timings {
    std::vector<double> plain;
    std::vector<double> shadowed;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}
double Worst(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

class Opener {
public:
    Opener(CTestDesktop& desktop, COwner& owner, HMENU bar)
        : m_desktop(desktop), m_owner(owner), m_bar(bar) {
        m_owner.idle = [this](HWND popup) { Shown(popup); };
    }

    // One opening: the press posted, the loop run until the popup reads back as drawn.
    double Open(bool shadowed) {
        m_shadowed = shadowed;
        m_done = false;
        RECT item{};
        GetMenuItemRect(m_owner.m_hWnd, m_bar, 0, &item);
        m_start = Clock::now();
        PostMessageA(m_owner.m_hWnd, WM_NCLBUTTONDOWN, HTMENU,
                     MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
        MSG message{};
        while (!m_done && GetMessageA(&message, nullptr, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return m_elapsed;
    }

private:
    void Shown(HWND popup) {
        RECT rect{};
        GetWindowRect(popup, &rect);
        // The bottom row's middle, and the text area of the last item, in from the frame.
        int midX = (rect.left + rect.right) / 2;
        std::uint32_t bottom =
            m_shadowed ? Scaled(kRootColour, 93) : PixelOf(GetSysColor(COLOR_3DSHADOW));
        int textX = rect.right - (m_shadowed ? 4 : 0) - 8;
        int textY = rect.bottom - (m_shadowed ? 4 : 0) - 8;
        std::uint32_t text = PixelOf(ShadeColor(GetSysColor(COLOR_BTNFACE), 75, 0));
        auto showing = [&] {
            auto low = m_desktop.RootPixel(midX, rect.bottom - 1);
            auto item = m_desktop.RootPixel(textX, textY);
            return low && item && (*low & 0xFFFFFFu) == bottom && (*item & 0xFFFFFFu) == text;
        };
        Clock::time_point limit = m_start + std::chrono::milliseconds(kPressTimeoutMs);
        while (!showing() && Clock::now() < limit) {
        }
        m_elapsed = showing()
                        ? std::chrono::duration<double, std::milli>(Clock::now() - m_start).count()
                        : -1.0;
        m_done = true;
        EndMenu();
    }

    CTestDesktop& m_desktop;
    COwner& m_owner;
    HMENU m_bar;
    bool m_shadowed = false;
    bool m_done = false;
    double m_elapsed = 0.0;
    Clock::time_point m_start;
};

// Waits, serving the window's messages, until the window is the foreground one: the hook
// takes over popups only while a marked window is in front.
bool WaitForeground(HWND window) {
    Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    MSG message{};
    while (GetForegroundWindow() != window && Clock::now() < limit) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        SetForegroundWindow(window);
        usleep(10000);
    }
    return GetForegroundWindow() == window;
}

// The child: one screen size. Writes "plain-median plain-worst shadow-median shadow-worst".
int MeasureScreen(int width, int height, int openings, int out) {
    CTestDesktop desktop(TestDesktopOptions{true, false, true, width, height});
    if (!desktop.Start()) {
        std::cerr << "menu_open_bench: no virtual X server: " << desktop.Error() << "\n";
        return 1;
    }
    desktop.Run({"xsetroot", "-solid", "#6080a0"});
    desktop.UseInThisProcess();
    if (InstallDisplayFromEnvironment(std::cerr) != 0) {
        return 1;
    }
    HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MENU_BAR));
    COwner owner;
    // Short, so that the popup hangs over the plain root and its shadow darkens a known colour.
    owner.CreateEx(0, AfxRegisterWndClass(0), "menu bench", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100,
                   100, 260, 60, nullptr, bar);
    MarkMenuWindow(&owner, TRUE);
    ConvertWindowMenuBar(&owner);
    if (!WaitForeground(owner.m_hWnd)) {
        std::cerr << "menu_open_bench: the owner window never came to the front\n";
        return 1;
    }
    Opener opener(desktop, owner, bar);
    Timings timings;
    for (int i = 0; i < openings + 2; ++i) {
        InstallMenuHook();
        double shadowed = opener.Open(true);
        RemoveMenuHook();
        double plain = opener.Open(false);
        if (i >= 2) { // the first openings load fonts and fill caches
            timings.shadowed.push_back(shadowed);
            timings.plain.push_back(plain);
        }
    }
    bool lost = std::count(timings.plain.begin(), timings.plain.end(), -1.0) +
                    std::count(timings.shadowed.begin(), timings.shadowed.end(), -1.0) >
                0;
    std::string line = std::to_string(Median(timings.plain)) + " " +
                       std::to_string(Worst(timings.plain)) + " " +
                       std::to_string(Median(timings.shadowed)) + " " +
                       std::to_string(Worst(timings.shadowed)) + (lost ? " lost" : "") + "\n";
    ssize_t written = write(out, line.data(), line.size());
    owner.DestroyWindow();
    return written == static_cast<ssize_t>(line.size()) && !lost ? 0 : 1;
}

std::string RunChild(int width, int height, int openings) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "";
    }
    std::fflush(stdout); // else the child's copy of the buffer is written twice
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        _exit(MeasureScreen(width, height, openings, channel[1]));
    }
    close(channel[1]);
    std::string result;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "";
}

} // namespace

int main(int argc, char** argv) {
    int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    struct Screen {
        int width, height;
    };
    std::printf("From the press on File to the popup read back from the screen (ms, %d openings "
                "each):\n",
                openings);
    std::printf("%-11s %24s %24s %16s\n", "screen", "no shadow median/worst", "shadow median/worst",
                "shadow adds");
    int failed = 0;
    for (Screen screen : {Screen{1280, 800}, Screen{1920, 1080}}) {
        std::string line = RunChild(screen.width, screen.height, openings);
        double plain = 0, plainWorst = 0, shadow = 0, shadowWorst = 0;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &plain, &plainWorst, &shadow,
                        &shadowWorst) != 4) {
            std::printf("%dx%d: no measurement\n", screen.width, screen.height);
            ++failed;
            continue;
        }
        std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        std::printf("%-11s %15.2f / %6.2f %15.2f / %6.2f %16.2f\n", size.c_str(), plain, plainWorst,
                    shadow, shadowWorst, shadow - plain);
    }
    return failed == 0 ? 0 : 1;
}
