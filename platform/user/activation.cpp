/*
 * Moves activation and keyboard focus among the calling thread's windows and keeps one foreground
 * window for the whole process. Activation and focus live in the thread's state, and focusing a
 * window first activates its top-level root. ActivateWindow and SetFocusInternal write the new
 * state before sending messages, so handlers that ask already see it. Those handlers can destroy
 * windows or move activation and focus again, so the state is checked once more before the gaining
 * window is told.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/foreign_windows.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/probe_scope.h"
#include "platform/user/ui_thread_state.h"
#include "platform/user/window_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_styles.h"
#include "platform/user/z_order.h"

#include <atomic>

namespace {

// Shared by all threads, unlike the active window. It may still hold the handle of a destroyed
// window, so GetForegroundWindow checks it before returning it.
std::atomic<HWND> g_foreground{nullptr};

bool CanActivate(const Window& window) {
    return IsTopLevel(window) && (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED) &&
           !window.minimized && !window.destroying && window.threadId == GetCurrentThreadId();
}

// Walks from the popup up its owner chain. When a dialog owned by a frame is activated, both
// record the dialog; when the frame is activated later, it records itself again.
void RememberActivePopup(HWND popup) {
    for (auto window = FindWindowObject(popup); window; window = FindWindowObject(window->owner)) {
        AssertOwnerThread(*window);
        window->lastActivePopup = popup;
        if (window->owner == nullptr) {
            break;
        }
    }
}

WPARAM ActivateParam(WORD state, HWND window) {
    return MAKEWPARAM(state, IsIconic(window) ? 1 : 0);
}

} // namespace

void ActivateWindow(HWND handle, bool click) {
    UiThreadState& state = CurrentThreadState();
    HWND old = state.activeWindow;
    if (handle == old) {
        // Already active here, but another thread may have taken the foreground meanwhile, so it
        // is claimed again without any messages.
        if (handle != nullptr) {
            g_foreground.store(handle);
        }
        return;
    }
    if (handle != nullptr) {
        auto window = FindWindowObject(handle);
        if (!window || !IsTopLevel(*window) || (window->style & WS_DISABLED)) {
            return;
        }
    }
    state.activeWindow = handle;
    if (handle != nullptr) {
        g_foreground.store(handle);
    } else {
        // Clears the foreground only if it is still this thread's old window; one set by another
        // thread stays.
        HWND expected = old;
        g_foreground.compare_exchange_strong(expected, nullptr);
    }
    if (old != nullptr && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old),
                     reinterpret_cast<LPARAM>(handle));
    }
    if (handle == nullptr) {
        SetFocusInternal(nullptr);
        return;
    }
    // The deactivation messages above ran handlers that may have destroyed this window or
    // activated another; going on would announce an activation that no longer holds.
    if (!IsWindow(handle) || state.activeWindow != handle) {
        return;
    }
    RaiseTopLevel(handle);
    RememberActivePopup(handle);
    SendMessageA(handle, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(handle, WM_ACTIVATE, ActivateParam(click ? WA_CLICKACTIVE : WA_ACTIVE, handle),
                 reinterpret_cast<LPARAM>(old));
}

// Does nothing unless the leaving window is the active one. Its owner comes first, then the first
// window in top-level order that can be activated and is not a tool window; with none left,
// activation and focus are cleared.
void ActivateNextAfter(HWND leaving) {
    if (CurrentThreadState().activeWindow != leaving) {
        return;
    }
    auto window = FindWindowObject(leaving);
    if (window && window->owner != nullptr) {
        auto owner = FindWindowObject(window->owner);
        if (owner && CanActivate(*owner)) {
            ActivateWindow(owner->handle, false);
            return;
        }
    }
    for (HWND candidate : TopLevelOrder()) {
        auto found = FindWindowObject(candidate);
        if (candidate != leaving && found && CanActivate(*found) &&
            !(found->exStyle & WS_EX_TOOLWINDOW)) {
            ActivateWindow(candidate, false);
            return;
        }
    }
    ActivateWindow(nullptr, false);
}

void SetFocusInternal(HWND handle) {
    UiThreadState& state = CurrentThreadState();
    if (state.focusWindow == handle) {
        return;
    }
    if (handle != nullptr) {
        HWND root = GetAncestor(handle, GA_ROOT);
        if (root != state.activeWindow) {
            ActivateWindow(root, false);
        }
        // Activating the root may have run a handler that already set this focus, which would
        // otherwise be announced twice, or that destroyed the window.
        if (state.focusWindow == handle || !IsWindow(handle)) {
            return;
        }
    }
    HWND old = state.focusWindow;
    state.focusWindow = handle;
    if (old != nullptr && IsWindow(old)) {
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    }
    // A WM_KILLFOCUS handler may have moved the focus elsewhere; then this window never hears that
    // it gained it.
    if (handle != nullptr && state.focusWindow == handle && IsWindow(handle)) {
        SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
}

HWND GetActiveWindow() {
    HWND active = CurrentThreadState().activeWindow;
    return IsWindow(active) ? active : nullptr;
}

// Null means either that no window was active before or that the handle was refused as invalid or
// as another thread's.
HWND SetActiveWindow(HWND handle) {
    HWND previous = GetActiveWindow();
    auto window = handle ? CheckWindow(handle) : nullptr;
    if (handle != nullptr && (!window || window->threadId != GetCurrentThreadId())) {
        return nullptr;
    }
    ActivateWindow(handle, false);
    return previous;
}

HWND GetForegroundWindow() {
    HWND foreground = g_foreground.load();
    return IsWindow(foreground) ? foreground : nullptr;
}

BOOL SetForegroundWindow(HWND handle) {
    if (IsProbeRunning()) {
        return FALSE;
    }
    if (std::optional<ForeignWindowId> foreign = ForeignIdOf(handle)) {
        return Display().SendForeignRequest(*foreign, ForeignRequest::Foreground, 0) ? TRUE : FALSE;
    }
    auto window = CheckWindow(handle);
    if (!window) {
        return FALSE;
    }
    HWND root = GetAncestor(handle, GA_ROOT);
    auto rootWindow = FindWindowObject(root);
    if (!rootWindow) {
        return FALSE;
    }
    if (rootWindow->threadId != GetCurrentThreadId()) {
        // The owning thread does the activation; bring the window forward from there.
        g_foreground.store(root);
        return TRUE;
    }
    ActivateWindow(root, false);
    g_foreground.store(root);
    Display().ActivateSurface(root);
    return TRUE;
}

HWND GetLastActivePopup(HWND handle) {
    if (ForeignIdOf(handle)) {
        // Its owner knows its popups: a foreground request brings the last one forward there.
        return IsLiveForeignWindow(handle) ? handle : nullptr;
    }
    auto window = CheckWindow(handle);
    if (!window) {
        return nullptr;
    }
    // The remembered popup may since have been destroyed, hidden or disabled; the window itself is
    // then the answer.
    HWND popup = window->lastActivePopup;
    auto found = FindWindowObject(popup);
    if (found && popup != handle && (found->style & WS_VISIBLE) && !(found->style & WS_DISABLED)) {
        return popup;
    }
    return handle;
}

HWND GetFocus() {
    HWND focus = CurrentThreadState().focusWindow;
    return IsWindow(focus) ? focus : nullptr;
}

HWND SetFocus(HWND handle) {
    HWND previous = GetFocus();
    if (handle != nullptr) {
        auto window = CheckWindow(handle);
        if (!window || window->threadId != GetCurrentThreadId()) {
            return nullptr;
        }
    }
    SetFocusInternal(handle);
    return previous;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    auto window = CheckWindow(handle);
    if (!window) {
        return FALSE;
    }
    bool wasDisabled = (window->style & WS_DISABLED) != 0;
    // True just when the state will change: enabling a disabled window or disabling an enabled
    // one. A call that changes nothing is therefore allowed from any thread.
    if ((enable != FALSE) == wasDisabled) {
        AssertOwnerThread(*window);
    }
    if (enable && wasDisabled) {
        window->style &= ~WS_DISABLED;
        SendMessageA(handle, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Set before the focus is dropped, so that a WM_KILLFOCUS handler already finds the window
        // disabled. Focus on a child is dropped as well.
        window->style |= WS_DISABLED;
        HWND focus = GetFocus();
        if (focus == handle || IsChild(handle, focus)) {
            SetFocusInternal(nullptr);
        }
        if (GetCapture() == handle) {
            ReleaseCapture();
        }
        SendMessageA(handle, WM_ENABLE, FALSE, 0);
    }
    // The result is the earlier state, not success: enabling a disabled window gives TRUE,
    // disabling an enabled one FALSE.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
    auto window = FindWindowObject(handle);
    return window && !(window->style & WS_DISABLED);
}
