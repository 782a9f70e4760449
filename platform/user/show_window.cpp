/*
 * Carries out show commands by changing a window's visibility and minimised state. ShowWindow
 * passes another process's window to the display, refuses the desktop and other threads' windows,
 * and chooses between hiding, minimising and showing. Each path sends WM_SHOWWINDOW before the
 * visibility changes and leaves the change itself to SetWindowPosInternal. `minimized` and
 * WS_MINIMIZE are always changed together here.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/foreign_windows.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_styles.h"

namespace {

// Makes the zero position and size passed along with it count for nothing.
constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE;

BOOL Hide(Window& window, bool wasVisible) {
    if (!wasVisible) {
        return FALSE;
    }
    SendMessageA(window.handle, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPosInternal(window.handle, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | kKeepPlace | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// A minimised top-level window stays "visible" but leaves the screen (its surface is hidden,
// as if it sat on a taskbar); its rectangle is kept for the restore.
BOOL Minimize(Window& window, bool wasVisible, bool activate) {
    HWND handle = window.handle;
    // A window that is minimised but hidden goes on, because it still has to be shown.
    if (window.minimized && wasVisible) {
        return TRUE;
    }
    if (!wasVisible) {
        SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
    }
    AssertOwnerThread(window);
    // Set before the position call, so that code reached through it already sees the window as
    // minimised.
    window.minimized = true;
    window.style |= WS_MINIMIZE;
    UINT flags = kKeepPlace | SWP_NOZORDER | SWP_NOACTIVATE | (wasVisible ? 0 : SWP_SHOWWINDOW);
    SetWindowPosInternal(handle, nullptr, 0, 0, 0, 0, flags);
    // Looked up anew, since messages sent meanwhile may have destroyed the window.
    if (auto again = FindWindowObject(handle)) {
        SyncSurface(*again);
    }
    SendMessageA(handle, WM_SIZE, SIZE_MINIMIZED, 0);
    // An active window always gives up activation. An inactive one passes it on only for
    // SW_MINIMIZE, the one command that sets `activate`.
    if (GetActiveWindow() == handle || activate) {
        ActivateNextAfter(handle);
    }
    return wasVisible;
}

BOOL Show(Window& window, int command, bool wasVisible) {
    HWND handle = window.handle;
    // SW_SHOW and SW_SHOWNA are not in the list, so they leave a minimised window minimised.
    bool restore = window.minimized && (command == SW_RESTORE || command == SW_SHOWNORMAL ||
                                        command == SW_SHOWNOACTIVATE);
    if (!wasVisible) {
        SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
    }
    UINT flags = kKeepPlace | SWP_SHOWWINDOW;
    bool child = (window.style & WS_CHILD) != 0;
    if (child || command == SW_SHOWNA || command == SW_SHOWNOACTIVATE) {
        // Children and the non-activating commands keep their Z order; SWP_NOZORDER makes the
        // HWND_TOP passed below irrelevant for them.
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    }
    if (restore) {
        AssertOwnerThread(window);
        window.minimized = false;
        window.style &= ~WS_MINIMIZE;
        // The size stays the same, so this flag is what brings about a new WM_NCCALCSIZE.
        flags |= SWP_FRAMECHANGED;
    }
    SetWindowPosInternal(handle, HWND_TOP, 0, 0, 0, 0, flags);
    if (restore) {
        if (auto again = FindWindowObject(handle)) {
            // Sent after the position call, so that it carries the client size the new frame
            // calculation left.
            SendMessageA(handle, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(RectWidth(again->clientRect), RectHeight(again->clientRect)));
        }
    }
    return wasVisible;
}

} // namespace

BOOL ShowWindow(HWND handle, int command) {
    if (std::optional<ForeignWindowId> foreign = ForeignIdOf(handle)) {
        // Another process's window: its owner shows it when it hears of it.
        return Display().SendForeignRequest(*foreign, ForeignRequest::Show, command) ? TRUE : FALSE;
    }
    auto window = CheckWindow(handle);
    if (!window || IsDesktop(handle)) {
        return FALSE;
    }
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Tests the window's own style bit, not IsReallyVisible, so a shown child of a hidden parent
    // counts as visible.
    bool wasVisible = (window->style & WS_VISIBLE) != 0;
    switch (command) {
    case SW_HIDE:
        return Hide(*window, wasVisible);
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
        // Only top-level windows are minimised; a child is hidden instead and its `minimized`
        // state stays as it was.
        if (!IsTopLevel(*window)) {
            return Hide(*window, wasVisible);
        }
        return Minimize(*window, wasVisible, command == SW_MINIMIZE);
    default:
        return Show(*window, command, wasVisible);
    }
}

BOOL IsWindowVisible(HWND handle) {
    auto window = FindWindowObject(handle);
    return window && IsReallyVisible(*window);
}

BOOL IsIconic(HWND handle) {
    auto window = FindWindowObject(handle);
    return window && window->minimized;
}

BOOL IsZoomed(HWND) {
    return FALSE;
}
