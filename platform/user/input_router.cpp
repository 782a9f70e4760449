/*
 * Turns raw display events into window messages. DeliverRawInput queues an event under a lock and
 * wakes the input thread, whose message loop calls RouteOneRawInput to take one event at a time.
 * Mouse events go to the capture window or to the window found by hit testing, keys to the focus
 * window or a fallback, and tray events to the icon's owner. Routing first updates the shared
 * cursor and key state, then sends the messages that need an answer, and finally posts the input
 * message itself.
 */
#include "platform/user/input_router.h"

#include "platform/base/threads.h"
#include "platform/user/display_driver.h"
#include "platform/user/input_api.h"
#include "platform/user/input_state.h"
#include "platform/user/keyboard.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/thread_queue.h"
#include "platform/user/tray_input.h"
#include "platform/user/ui_thread_state.h"
#include "platform/user/window_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/z_order.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {

struct RawQueue {
    std::mutex lock;
    std::deque<RawInputEvent> events;
};

RawQueue& Raw() {
    static RawQueue queue;
    return queue;
}

std::atomic<DWORD> g_inputThread{0};

struct HitResult {
    HWND window = nullptr;
    LRESULT hit = HTNOWHERE;
};

// The deepest visible, enabled window under the point that does not let the point through
// (WM_NCHITTEST answering HTTRANSPARENT passes it to the windows below).
HitResult HitDescend(HWND handle, POINT screen) {
    auto window = FindWindowObject(handle);
    if (!window) {
        return {};
    }
    // Iterates over a copy, because the recursion sends WM_NCHITTEST and a window procedure may
    // create, destroy or reorder children meanwhile. For the same reason each child is looked up
    // again by handle.
    for (HWND child : std::vector<HWND>(window->children)) {
        auto found = FindWindowObject(child);
        // A disabled child is passed over, so the point falls to a sibling further on or to the
        // parent.
        if (!found || !(found->style & WS_VISIBLE) || (found->style & WS_DISABLED) ||
            !WindowContainsScreenPoint(*found, screen)) {
            continue;
        }
        HitResult inner = HitDescend(child, screen);
        if (inner.window != nullptr) {
            return inner;
        }
    }
    // The window is asked about itself only after no child has claimed the point.
    LRESULT hit = SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTTRANSPARENT) {
        return {};
    }
    return {handle, hit};
}

HitResult HitTestScreen(POINT screen) {
    for (HWND top : TopLevelOrder()) {
        auto window = FindWindowObject(top);
        if (!window || !(window->style & WS_VISIBLE) || window->minimized ||
            !WindowContainsScreenPoint(*window, screen)) {
            continue;
        }
        // Unlike a disabled child, a disabled top-level window stops the search: the press must
        // not fall through to a window beneath it. HTERROR tells RouteMouse to bring its popup
        // forward.
        if (window->style & WS_DISABLED) {
            return {top, HTERROR};
        }
        HitResult result = HitDescend(top, screen);
        if (result.window != nullptr) {
            return result;
        }
    }
    return {};
}

// Reads the state after RouteMouse has recorded the current event, so a left press carries
// MK_LBUTTON and its release does not.
WPARAM MouseKeyState() {
    WPARAM state = 0;
    state |= IsKeyDown(VK_LBUTTON) ? MK_LBUTTON : 0;
    state |= IsKeyDown(VK_RBUTTON) ? MK_RBUTTON : 0;
    state |= IsKeyDown(VK_MBUTTON) ? MK_MBUTTON : 0;
    state |= IsKeyDown(VK_SHIFT) ? MK_SHIFT : 0;
    state |= IsKeyDown(VK_CONTROL) ? MK_CONTROL : 0;
    return state;
}

UINT ButtonKey(RawInputEvent::Button button) {
    switch (button) {
    case RawInputEvent::Button::Right:
        return VK_RBUTTON;
    case RawInputEvent::Button::Middle:
        return VK_MBUTTON;
    default:
        return VK_LBUTTON;
    }
}

// The client message for a button event: down, up, or double-click.
UINT ButtonMessage(RawInputEvent::Button button, int which) {
    UINT base = button == RawInputEvent::Button::Left    ? WM_LBUTTONDOWN
                : button == RawInputEvent::Button::Right ? WM_RBUTTONDOWN
                                                         : WM_MBUTTONDOWN;
    // Relies on the Win32 numbering, where down, up and double-click follow each other:
    // WM_RBUTTONDOWN is 0x204, so 2 gives 0x206, WM_RBUTTONDBLCLK.
    return base + static_cast<UINT>(which); // 0 down, 1 up, 2 double-click
}

void PostMouse(HWND window, LRESULT hit, bool captured, UINT clientMessage, POINT screen) {
    // A window with the capture gets client messages even when the pointer is outside it, so its
    // client coordinates may be negative.
    if (hit == HTCLIENT || captured) {
        POINT client = screen;
        ScreenToClient(window, &client);
        PostMessageA(window, clientMessage, MouseKeyState(), MAKELPARAM(client.x, client.y));
    } else {
        // The non-client messages run parallel to the client ones: WM_LBUTTONDOWN 0x201 less 0x200
        // plus 0xA0 gives 0xA1, WM_NCLBUTTONDOWN. They carry the hit code and screen coordinates
        // instead of key flags and client coordinates.
        UINT ncMessage = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        PostMessageA(window, ncMessage, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    }
}

// A press on a disabled window (the owner of a modal box) brings the box forward instead.
void PressOnDisabled(HWND window) {
    HWND root = GetAncestor(window, GA_ROOT);
    HWND popup = GetLastActivePopup(root);
    if (popup != root) {
        SetForegroundWindow(popup);
    }
}

// Returns whether the press is to be swallowed, which is separate from whether the window is
// activated: MA_NOACTIVATEANDEAT swallows without activating. A root that is already active is not
// asked.
bool ActivateOnPress(HWND target, LRESULT hit, UINT message) {
    HWND root = GetAncestor(target, GA_ROOT);
    if (root == nullptr || root == GetActiveWindow()) {
        return false;
    }
    LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                  MAKELPARAM(static_cast<int>(hit), static_cast<int>(message)));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
        ActivateWindow(root, true);
    }
    return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

void RouteMouse(const RawInputEvent& event) {
    POINT screen = event.screen;
    // Comes before any send, since the procedures run below may call GetCursorPos.
    SetCursorPosition(screen);
    HWND capture = GetCapture();
    HitResult target = capture ? HitResult{capture, HTCLIENT} : HitTestScreen(screen);
    bool down = event.kind == RawInputEvent::Kind::ButtonDown;
    bool up = event.kind == RawInputEvent::Kind::ButtonUp;
    if (down || up) {
        // Recorded before the return for a missing target, so a button released outside our
        // windows does not stay down in the key state.
        SetKeyDown(ButtonKey(event.button), down);
    }
    // Runs with a null window too, so tracking learns that the pointer is over none of ours.
    UpdateMouseTracking(target.window, target.hit, screen);
    if (target.window == nullptr) {
        return;
    }
    UINT message = down ? ButtonMessage(event.button, 0)
                   : up ? ButtonMessage(event.button, 1)
                        : WM_MOUSEMOVE;
    if (target.hit == HTERROR) {
        SendMessageA(target.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(target.window),
                     MAKELPARAM(static_cast<int>(HTERROR), static_cast<int>(message)));
        if (down) {
            PressOnDisabled(target.window);
        }
        return;
    }
    bool eaten = false;
    if (down && !capture) {
        eaten = ActivateOnPress(target.window, target.hit, message);
    }
    // Activation runs window procedures, which may have destroyed the target; it is checked again
    // here and once more before posting.
    if (!capture && IsWindow(target.window)) {
        SendMessageA(target.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(target.window),
                     MAKELPARAM(static_cast<int>(target.hit), static_cast<int>(message)));
    }
    // Asked even for a swallowed press, because IsDoubleClick also remembers the press for the
    // next one. The message changes only now, so WM_MOUSEACTIVATE and WM_SETCURSOR have seen the
    // plain down message.
    if (down && IsDoubleClick(target.window, message, event.time, screen)) {
        message = ButtonMessage(event.button, 2);
    }
    if (!eaten && IsWindow(target.window)) {
        PostMouse(target.window, target.hit, capture != nullptr, message, screen);
    }
}

void RouteKey(const RawInputEvent& event) {
    bool down = event.kind == RawInputEvent::Kind::KeyDown;
    bool wasDown = IsKeyDown(event.virtualKey);
    SetKeyDown(event.virtualKey, down);
    const UiThreadState& state = CurrentThreadState();
    HWND target = state.focusWindow;
    bool alt = IsKeyDown(VK_MENU) && !IsKeyDown(VK_CONTROL);
    // Ctrl+Alt does not count as Alt. When Alt itself is released its state is already up, and the
    // comparison with VK_MENU is what still makes the message WM_SYSKEYUP.
    bool system = alt || event.virtualKey == VK_F10 || event.virtualKey == VK_MENU;
    // Without a focus window the key goes to the active window, always as a system key.
    if (target == nullptr || !IsWindow(target)) {
        target = state.activeWindow;
        system = true;
        if (target == nullptr || !IsWindow(target)) {
            // Nothing of ours has the keyboard, yet the key came to us: a tracked menu grabbed
            // it, and its loop reads the keys from the window holding the mouse.
            target = GetCapture();
            system = alt;
        }
        if (target == nullptr || !IsWindow(target)) {
            return;
        }
    }
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Bits 0 to 15 are the repeat count, 29 says Alt is held, 30 that the key was down before, 31
    // that it is being released. A first press of A gives 0x00000001, an auto-repeat 0x40000001,
    // the release 0xC0000001, and a first press with Alt 0x20000001.
    LPARAM lParam = 1;
    lParam |= alt ? (1L << 29) : 0;
    lParam |= (wasDown || !down) ? (1L << 30) : 0;
    lParam |= down ? 0 : static_cast<LPARAM>(1UL << 31);
    PostMessageA(target, message, event.virtualKey, lParam);
}

bool IsTrayPress(UINT mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

void RouteTray(const RawInputEvent& event) {
    // The pointer is over the tray, outside every window of ours; an owner that opens a
    // popup at GetCursorPos must find it there.
    if (event.kind != RawInputEvent::Kind::TrayLeave) {
        SetCursorPosition(event.screen);
    }
    ObserveTrayInput(event);
    if (event.kind == RawInputEvent::Kind::TrayMouse && IsTrayPress(event.trayMessage)) {
        ForgetPendingClick();
    }
    if (event.kind == RawInputEvent::Kind::TrayMouse && event.trayCallback != 0) {
        // The owner gets the icon id in wParam and the mouse message in lParam.
        PostMessageA(event.trayOwner, event.trayCallback, event.trayId, event.trayMessage);
    }
}

} // namespace

bool IsInputThread() {
    return g_inputThread.load() == GetCurrentThreadId();
}

void ClaimInputThread() {
    DWORD none = 0;
    // Only the first claim succeeds; later callers find a nonzero id and leave it alone.
    g_inputThread.compare_exchange_strong(none, GetCurrentThreadId());
}

void DeliverRawInput(const RawInputEvent& event) {
    {
        auto& raw = Raw();
        std::lock_guard guard(raw.lock);
        raw.events.push_back(event);
        // Stamped on arrival rather than when routed, so a busy input thread does not stretch the
        // time between two clicks.
        if (raw.events.back().time == 0) {
            raw.events.back().time = GetTickCount();
        }
    }
    // Done after the lock is released. If no queue is found, the event stays queued until some
    // call of RouteOneRawInput takes it.
    if (auto queue = FindQueue(g_inputThread.load())) {
        queue->Wake();
    }
}

bool RouteOneRawInput() {
    RawInputEvent event;
    {
        // The lock covers only the removal. Routing runs window procedures, and one that led back
        // to DeliverRawInput or to this function would otherwise block on a mutex its own thread
        // holds.
        auto& raw = Raw();
        std::lock_guard guard(raw.lock);
        if (raw.events.empty()) {
            return false;
        }
        event = raw.events.front();
        raw.events.pop_front();
    }
    switch (event.kind) {
    case RawInputEvent::Kind::KeyDown:
    case RawInputEvent::Kind::KeyUp:
        RouteKey(event);
        break;
    case RawInputEvent::Kind::TrayMouse:
    case RawInputEvent::Kind::TrayHover:
    case RawInputEvent::Kind::TrayLeave:
        RouteTray(event);
        break;
    case RawInputEvent::Kind::Activate:
        // A disabled owner of a modal box is not activated: the box is, as a click would do.
        if (IsWindow(event.window) && IsWindowEnabled(event.window)) {
            ActivateWindow(event.window, false);
        }
        break;
    case RawInputEvent::Kind::Deactivate:
        ActivateWindow(nullptr, false);
        break;
    case RawInputEvent::Kind::ButtonLost:
        AbandonButtonPress(ButtonKey(event.button));
        break;
    default:
        RouteMouse(event);
        break;
    }
    return true;
}
