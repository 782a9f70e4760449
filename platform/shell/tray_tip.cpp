#include "platform/shell/tray_tip.h"

#include "platform/base/threads.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/rect_functions.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/text_output.h"
#include "platform/user/display_driver.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/tray_input.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr const char* kTipClass = "VeltraneTrayTip";
constexpr UINT_PTR kShowTimer = 1;
// Posted to the tip window by a thread other than its own: a tip changed or an icon went.
constexpr UINT kRefreshMessage = WM_USER + 1;
constexpr int kFrame = 1;
constexpr int kPadding = 3;
// How far below the pointer's hot spot the tip starts: clear of the arrow.
constexpr int kBelowPointer = 20;
// How far above the hot spot a tip that cannot go below ends.
constexpr int kAbovePointer = 2;
constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_NOPREFIX;

using IconKey = std::pair<HWND, UINT>;

struct TipState {
    std::mutex lock;
    // Guarded by the lock: any thread changes them.
    std::map<IconKey, std::string> tips;
    HWND window = nullptr;
    DWORD thread = 0; // the window's
    // The input thread's alone (the observer and the window's procedure run there).
    bool onIcon = false;
    IconKey hovered{};
    POINT pointer{0, 0};
    bool pressed = false; // a button went down on the icon: no tip until it is left
    bool shown = false;
};

// Never destroyed: the observer may run until the process ends.
TipState& State() {
    static auto* state = new TipState;
    return *state;
}

std::optional<std::string> TipOf(const IconKey& key) {
    TipState& state = State();
    std::lock_guard guard(state.lock);
    auto found = state.tips.find(key);
    return found == state.tips.end() ? std::nullopt : std::optional(found->second);
}

HWND Window() {
    TipState& state = State();
    std::lock_guard guard(state.lock);
    return state.window;
}

SIZE MeasureTip(HWND window, const std::string& text) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT bounds{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &bounds, kTextFormat | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    int edge = 2 * (kFrame + kPadding);
    return SIZE{bounds.right - bounds.left + edge, bounds.bottom - bounds.top + edge};
}

void Hide() {
    TipState& state = State();
    HWND window = Window();
    if (window == nullptr) {
        return;
    }
    KillTimer(window, kShowTimer);
    if (state.shown) {
        ShowWindow(window, SW_HIDE);
        state.shown = false;
    }
}

// Shows the hovered icon's tip, or moves and redraws the one on show for a new text.
void Show() {
    TipState& state = State();
    HWND window = Window();
    std::optional<std::string> text = state.onIcon ? TipOf(state.hovered) : std::nullopt;
    if (window == nullptr || state.pressed || !text || text->empty()) {
        Hide();
        return;
    }
    SIZE size = MeasureTip(window, *text);
    POINT at = PlaceTrayTip(size, state.pointer, Display().ScreenSize());
    SetWindowTextA(window, text->c_str());
    SetWindowPos(window, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    if (!state.shown) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        state.shown = true;
    }
}

void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    SetBkMode(dc, TRANSPARENT);
    InflateRect(&client, -(kFrame + kPadding), -(kFrame + kPadding));
    DrawTextA(dc, text, -1, &client, kTextFormat);
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

// After a change from any thread, on the tip window's thread: a shown tip takes its new text
// or goes with its icon, and the window goes with the last icon.
void Refresh() {
    TipState& state = State();
    if (state.onIcon && !TipOf(state.hovered)) {
        state.onIcon = false;
    }
    if (state.shown) {
        Show();
    }
    HWND gone = nullptr;
    {
        std::lock_guard guard(state.lock);
        if (state.tips.empty()) {
            std::swap(gone, state.window);
        }
    }
    if (gone != nullptr) {
        state.onIcon = false;
        state.shown = false;
        DestroyWindow(gone);
    }
}

LRESULT TipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            KillTimer(window, kShowTimer);
            Show();
        }
        return 0;
    case kRefreshMessage:
        Refresh();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND MakeWindow() {
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = TipProc;
        windowClass.lpszClassName = kTipClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    return CreateWindowExA(WS_EX_TOPMOST, kTipClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr);
}

// The tip window, made on this (the input) thread the first time it is needed.
HWND EnsureWindow() {
    TipState& state = State();
    if (HWND window = Window()) {
        return window;
    }
    HWND made = MakeWindow();
    std::lock_guard guard(state.lock);
    state.window = made;
    state.thread = GetCurrentThreadId();
    return made;
}

bool IsPress(UINT mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

void OnHover(const IconKey& key, POINT pointer) {
    TipState& state = State();
    if (!TipOf(key)) {
        return;
    }
    if (!state.onIcon || state.hovered != key) {
        Hide();
        state.onIcon = true;
        state.hovered = key;
        state.pressed = false;
    }
    state.pointer = pointer;
    // A pointer still moving is not resting: the wait starts again. A tip on show stays put.
    if (!state.shown && !state.pressed) {
        if (HWND window = EnsureWindow()) {
            SetTimer(window, kShowTimer, GetDoubleClickTime(), nullptr);
        }
    }
}

void Observe(const RawInputEvent& event) {
    TipState& state = State();
    IconKey key{event.trayOwner, event.trayId};
    switch (event.kind) {
    case RawInputEvent::Kind::TrayHover:
        OnHover(key, event.screen);
        break;
    case RawInputEvent::Kind::TrayLeave:
        if (state.onIcon && state.hovered == key) {
            state.onIcon = false;
            state.pressed = false;
            Hide();
        }
        break;
    case RawInputEvent::Kind::TrayMouse:
        if (IsPress(event.trayMessage)) {
            state.pressed = state.onIcon && state.hovered == key;
            Hide();
        }
        break;
    default:
        break;
    }
}

// On the tip window's thread the change is taken at once, from any other it is posted there.
void Changed() {
    TipState& state = State();
    HWND window = nullptr;
    DWORD thread = 0;
    {
        std::lock_guard guard(state.lock);
        window = state.window;
        thread = state.thread;
    }
    if (window == nullptr) {
        return;
    }
    if (thread == GetCurrentThreadId()) {
        Refresh();
    } else {
        PostMessageA(window, kRefreshMessage, 0, 0);
    }
}

} // namespace

POINT PlaceTrayTip(SIZE tip, POINT pointer, SIZE screen) {
    POINT at{pointer.x, pointer.y + kBelowPointer};
    if (at.y + tip.cy > screen.cy) {
        at.y = pointer.y - kAbovePointer - tip.cy;
    }
    at.x = std::max(LONG{0}, std::min(at.x, screen.cx - tip.cx));
    at.y = std::max(LONG{0}, std::min(at.y, screen.cy - tip.cy));
    return at;
}

void SetTrayTip(HWND owner, UINT id, const std::string& tip) {
    static std::once_flag watching;
    std::call_once(watching, [] { SetTrayInputObserver(Observe); });
    TipState& state = State();
    {
        std::lock_guard guard(state.lock);
        state.tips[IconKey{owner, id}] = tip;
    }
    Changed();
}

void ForgetTrayTip(HWND owner, UINT id) {
    TipState& state = State();
    {
        std::lock_guard guard(state.lock);
        state.tips.erase(IconKey{owner, id});
    }
    Changed();
}

HWND TrayTipWindow() {
    return Window();
}
