/*
 * Keeps the pointer state that every thread shares: position and cursor shape in atomics, and
 * capture, tracking and click memory in one PointerState behind a mutex. UpdateMouseTracking
 * records what the pointer is over, _TrackMouseEvent accepts or refuses a request against that
 * record, and PostDueHover turns an expired deadline into a message. Functions that notify a
 * window change the state under the lock, release it, and then send or post. That order matters
 * because a window procedure may call straight back in here, and the mutex is not recursive.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/user/display_driver.h"
#include "platform/user/double_click_pairer.h"
#include "platform/user/input_api.h"
#include "platform/user/input_router.h"
#include "platform/user/input_state.h"
#include "platform/user/keyboard.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_classes.h"
#include "platform/user/window_object.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

constexpr DWORD kDefaultHoverMs = 400;
constexpr UINT kDoubleClickMs = 500;

// Mouse tracking, one request at a time as the pointer can only be over one window:
//
//   state            event                               result
//   none             _TrackMouseEvent(LEAVE|HOVER, w)    tracking w, hover armed at pointer
//   tracking w       pointer leaves w's client area      WM_MOUSELEAVE to w, none
//   hover armed      pointer moves out of 4 x 4 square   hover re-armed at the new place
//   hover armed      hover time passes                   WM_MOUSEHOVER to w, hover disarmed
struct PointerState {
    std::mutex lock;
    HWND capture = nullptr;
    // The window and hit code of the latest UpdateMouseTracking call; _TrackMouseEvent trusts this
    // pair rather than testing the position again.
    HWND overWindow = nullptr;
    LRESULT overHit = HTNOWHERE;
    // Can stay set with trackFlags at 0 after a cancel; no hover or leave is posted then, and the
    // next departure clears it.
    HWND tracked = nullptr;
    DWORD trackFlags = 0;
    // Kept after arming, so that re-arming on movement uses the time the request asked for.
    DWORD hoverMs = 0;
    POINT hoverOrigin{};
    SteadyTime hoverDue{};
    HWND lastClickWindow = nullptr; // the window of the press the pairer remembers
    DoubleClickPairer clicks;
};

// Built on first use, which C++ makes safe against two threads arriving together.
PointerState& State() {
    static PointerState state;
    return state;
}

// The cursor position as one word, so a reader never sees the x of one position with the y of
// another. Aligned to its size, so that every compiler makes its loads and stores plain
// atomic instructions.
struct alignas(8) CursorWord {
    LONG x;
    LONG y;
};
std::atomic<CursorWord> g_cursorPos{CursorWord{0, 0}};
// Stops the build on a target where the pair would need a hidden lock.
static_assert(std::atomic<CursorWord>::is_always_lock_free);
std::atomic<HCURSOR> g_cursor{nullptr};

// The caller holds the state lock and has already set hoverMs. The steady clock keeps the deadline
// unaffected by changes to the system time.
void ArmHover(PointerState& state, POINT at) {
    state.hoverOrigin = at;
    state.hoverDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(state.hoverMs);
}

POINT CursorNow() {
    CursorWord now = g_cursorPos.load();
    return POINT{now.x, now.y};
}

} // namespace

// Only records the position; leaving and hovering are worked out separately by
// UpdateMouseTracking.
void SetCursorPosition(POINT screen) {
    g_cursorPos.store(CursorWord{screen.x, screen.y});
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        return FALSE;
    }
    *point = CursorNow();
    return TRUE;
}

// A system cursor's handle is its numeric id, so id 32512 gives handle value 32512 and nothing is
// allocated or needs freeing. String names, ids outside the range and any non-null module fail
// with ERROR_RESOURCE_NAME_NOT_FOUND.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
    if (module == nullptr && IS_INTRESOURCE(name)) {
        WORD id = static_cast<WORD>(reinterpret_cast<UINT_PTR>(name));
        if (id >= 32512 && id <= 32651) {
            return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(id));
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = g_cursor.exchange(cursor);
    // Setting the same cursor again, as a window may do on each mouse move, costs no driver call.
    if (previous != cursor) {
        Display().SetCursorShape(cursor);
    }
    return previous;
}

HCURSOR GetCursor() {
    return g_cursor.load();
}

HWND SetCapture(HWND window) {
    HWND previous = nullptr;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        previous = state.capture;
        state.capture = window;
    }
    // Sent after the new capture is stored and the lock dropped, so a handler calling GetCapture
    // gets the new window and does not block. It also matters across threads: the send waits for
    // the other thread, which may itself need this lock. Capturing the same window again sends
    // nothing.
    if (previous != nullptr && previous != window && IsWindow(previous)) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous = nullptr;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        previous = state.capture;
        state.capture = nullptr;
    }
    // The capture is already empty when the old owner hears of it. With nothing captured no
    // message goes out, and the result is still TRUE.
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.capture;
}

UINT GetDoubleClickTime() {
    return kDoubleClickMs;
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request) {
    if (request == nullptr ||
        (request->cbSize != sizeof(TRACKMOUSEEVENT) && request->cbSize != kTrackMouseEventSize32) ||
        !IsWindow(request->hwndTrack)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool leaveAtOnce = false;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        if (request->dwFlags & TME_CANCEL) {
            if (state.tracked == request->hwndTrack) {
                // Only the kinds named in the request are dropped: cancelling TME_HOVER leaves a
                // pending TME_LEAVE in force. A cancel for a window that is not tracked changes
                // nothing and still succeeds.
                state.trackFlags &= ~(request->dwFlags & (TME_HOVER | TME_LEAVE));
            }
            return TRUE;
        }
        // The frame does not count as over: tracking covers the client area alone. A hover request
        // made from elsewhere is dropped without an error.
        bool over = state.overWindow == request->hwndTrack && state.overHit == HTCLIENT;
        if (!over) {
            // Asking to hear of a leave while not over the window: it has already left.
            leaveAtOnce = (request->dwFlags & TME_LEAVE) != 0;
        } else {
            state.tracked = request->hwndTrack;
            // Flags add up, so a leave request followed by a hover request keeps both. Flags of
            // another window cannot linger, because UpdateMouseTracking clears them when the
            // pointer moves off it.
            state.trackFlags |= request->dwFlags & (TME_HOVER | TME_LEAVE);
            if (request->dwFlags & TME_HOVER) {
                state.hoverMs =
                    request->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : request->dwHoverTime;
                ArmHover(state, CursorNow());
            }
        }
    }
    if (leaveAtOnce) {
        PostMessageA(request->hwndTrack, WM_MOUSELEAVE, 0, 0);
    }
    return TRUE;
}

void UpdateMouseTracking(HWND window, LRESULT hit, POINT screen) {
    HWND leaving = nullptr;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        state.overWindow = window;
        state.overHit = hit;
        if (state.tracked == nullptr) {
            return;
        }
        // Moving onto the window's own frame ends tracking too. The request is cleared in the same
        // locked step, so each one yields at most one WM_MOUSELEAVE, and a hover still armed is
        // lost with it.
        if (window != state.tracked || hit != HTCLIENT) {
            if (state.trackFlags & TME_LEAVE) {
                leaving = state.tracked;
            }
            state.tracked = nullptr;
            state.trackFlags = 0;
        } else if ((state.trackFlags & TME_HOVER) &&
                   (std::abs(screen.x - state.hoverOrigin.x) > 2 ||
                    std::abs(screen.y - state.hoverOrigin.y) > 2)) {
            // Reached when either axis is more than 2 from the origin: armed at x 100, a pointer
            // at 102 keeps its deadline and one at 103 starts it anew.
            ArmHover(state, screen);
        }
    }
    if (leaving != nullptr) {
        PostMessageA(leaving, WM_MOUSELEAVE, 0, 0);
    }
}

// Writes nextDue only while a hover is armed and not yet due; otherwise the caller's value stays
// as it was.
void PostDueHover(SteadyTime now, std::optional<SteadyTime>* nextDue) {
    HWND hovered = nullptr;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        if (state.tracked == nullptr || !(state.trackFlags & TME_HOVER)) {
            return;
        }
        if (now < state.hoverDue) {
            *nextDue = state.hoverDue;
            return;
        }
        hovered = state.tracked;
        // Disarmed before posting, so one request gives one hover. With leave also requested, the
        // window stays tracked for that.
        state.trackFlags &= ~TME_HOVER;
        if (state.trackFlags == 0) {
            state.tracked = nullptr;
        }
    }
    POINT client = CursorNow();
    ScreenToClient(hovered, &client);
    WPARAM keys =
        (IsKeyDown(VK_LBUTTON) ? MK_LBUTTON : 0) | (IsKeyDown(VK_RBUTTON) ? MK_RBUTTON : 0);
    PostMessageA(hovered, WM_MOUSEHOVER, keys, MAKELPARAM(client.x, client.y));
}

bool IsDoubleClick(HWND window, UINT downMessage, DWORD time, POINT screen) {
    auto target = FindWindowObject(window);
    auto& state = State();
    std::lock_guard guard(state.lock);
    // Two presses pair only within one window, so a press elsewhere starts the memory afresh.
    if (state.lastClickWindow != window) {
        state.clicks.Forget();
        state.lastClickWindow = window;
    }
    // The down message names the button and whether the press was on the frame or inside.
    bool paired = state.clicks.Pairs(downMessage, time, screen);
    // The press is given to the pairer before the class style is looked at, so its memory stays
    // current for windows without CS_DBLCLKS as well.
    return paired && target && (target->windowClass->style & CS_DBLCLKS);
}

// Drops every reference to the window without sending WM_CAPTURECHANGED or posting WM_MOUSELEAVE.
// overHit may keep its old value, since it counts only together with a matching overWindow.
void ForgetInputWindow(HWND window) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (state.capture == window) {
        state.capture = nullptr;
    }
    if (state.tracked == window) {
        state.tracked = nullptr;
        state.trackFlags = 0;
    }
    if (state.overWindow == window) {
        state.overWindow = nullptr;
    }
    if (state.lastClickWindow == window) {
        state.lastClickWindow = nullptr;
        state.clicks.Forget();
    }
}

void ForgetPendingClick() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.lastClickWindow = nullptr;
    state.clicks.Forget();
}

// Marks the button as up and makes the next press a first click, even in the same window.
void AbandonButtonPress(UINT buttonKey) {
    SetKeyDown(buttonKey, false);
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.clicks.Forget();
}
