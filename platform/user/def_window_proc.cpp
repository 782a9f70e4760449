/*
 * Supplies the default behaviour of a window: DefWindowProcA finds the window object, answers
 * short messages in place, passes longer ones to a handler and gives the rest to DefPaintMessage.
 * User input is handled in two stages. Key presses and frame clicks are mostly turned into
 * WM_SYSCOMMAND, which goes through the window's own procedure and, if that passes it on, comes
 * back here to be carried out by OnSysCommand. Changes to the title, icon or active state are
 * stored in the Window, with framePending marking the frame for later work. The key handlers share
 * the thread's loneAlt flag to recognise an Alt tapped by itself.
 */
#include "platform/base/tick_count.h"
#include "platform/user/def_window_handlers.h"
#include "platform/user/frame_menu_hooks.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/nonclient.h"
#include "platform/user/position_api.h"
#include "platform/user/system_api.h"
#include "platform/user/ui_thread_state.h"
#include "platform/user/window_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_icon.h"
#include "platform/user/window_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// The name may be an integer resource id carried in the pointer; reading that as a string would
// touch an invalid address, so it leaves the text alone. TRUE lets the creation go on.
LRESULT OnNcCreate(Window& window, LPARAM lParam) {
    AssertOwnerThread(window);
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
        window.text = create->lpszName;
    }
    return TRUE;
}

// The message has two forms: with a nonzero wParam the window rectangle is the first entry of an
// NCCALCSIZE_PARAMS, otherwise lParam points at the rectangle itself. Either way it is replaced in
// place by the client rectangle.
LRESULT OnNcCalcSize(Window& window, WPARAM wParam, LPARAM lParam) {
    RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                        : reinterpret_cast<RECT*>(lParam);
    if (rect != nullptr) {
        *rect = DefaultClientRect(window, *rect);
    }
    return 0;
}

LRESULT OnSetText(Window& window, LPARAM lParam) {
    AssertOwnerThread(window);
    const char* text = reinterpret_cast<const char*>(lParam);
    window.text = text ? text : "";
    // WS_CAPTION is made of two style bits, WS_BORDER and WS_DLGFRAME, so the whole value is
    // compared. A plain nonzero test would also accept a window that merely has a border.
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        window.framePending = true;
    }
    if (IsTopLevel(window)) {
        SyncSurface(window);
    }
    return TRUE;
}

// The size includes the terminator, so "Hello" with size 5 copies "Hell" plus the null and returns
// 4. Size 0 must be turned away first, because subtracting 1 from it would wrap to a huge count.
LRESULT OnGetText(const Window& window, WPARAM size, LPARAM lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::size_t copied = std::min(window.text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, window.text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

// WM_SIZE and WM_MOVE are derived from WM_WINDOWPOSCHANGED here, so a procedure that keeps that
// message to itself does not get them from this path. A minimized window gets no WM_SIZE.
LRESULT OnPosChanged(HWND handle, LPARAM lParam) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    auto window = FindWindowObject(handle);
    if (pos == nullptr || !window) {
        return 0;
    }
    if (!(pos->flags & SWP_NOSIZE) && !window->minimized) {
        SendMessageA(handle, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(RectWidth(window->clientRect), RectHeight(window->clientRect)));
    }
    // The client rectangle is relative to the window's corner, so a window at x 100 with a client
    // left of 4 reports 104. The rectangles are read after WM_SIZE has returned and so include a
    // move made by its handler.
    if (!(pos->flags & SWP_NOMOVE)) {
        SendMessageA(handle, WM_MOVE, 0,
                     MAKELPARAM(window->windowRect.left + window->clientRect.left,
                                window->windowRect.top + window->clientRect.top));
    }
    return 0;
}

LRESULT OnSysCommand(HWND handle, WPARAM wParam, LPARAM lParam) {
    // The low four bits of a system command carry extra detail and are masked off for the choice:
    // a caption drag arrives as SC_MOVE + HTCAPTION, 0xF012, and matches SC_MOVE, 0xF010.
    // BeginMove still receives the unmasked value, which tells the drag from the menu's Move.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        SendMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        return 0;
    case SC_KEYMENU:
        // A space asks for the system menu, placed just below the caption. Other values go to the
        // menu bar's key hook as a mnemonic, or as 0 when Alt or F10 was pressed alone. A hook
        // that is not set leaves the key without effect.
        if (auto track = GetFrameMenuHooks().trackSystemMenu; track && lParam == ' ') {
            RECT rect{};
            GetWindowRect(handle, &rect);
            track(handle, POINT{rect.left, rect.top + GetSystemMetrics(SM_CYCAPTION)});
        } else if (auto key = GetFrameMenuHooks().keyMenu; key && lParam != ' ') {
            key(handle, static_cast<UINT>(lParam));
        }
        return 0;
    case SC_MOVE:
        BeginMove(handle, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return 0;
    }
}

// Commands go to the root window, since the key may have reached a focused child while the menus
// and the close belong to the top-level frame. They are posted, so they run after this key message
// has been dealt with.
LRESULT OnSysKeyDown(HWND handle, WPARAM wParam, LPARAM lParam) {
    bool alt = (lParam & (1 << 29)) != 0;
    HWND root = GetAncestor(handle, GA_ROOT);
    bool repeat = (lParam & (1L << 30)) != 0;
    // An Alt pressed and released with no other key between opens the menu bar, like F10.
    bool& loneAlt = CurrentThreadState().loneAlt;
    if (wParam == VK_MENU) {
        // Auto-repeat must not arm the flag again. With Alt held, pressing F clears it, and a
        // later repeat of Alt (bit 30 set) leaves it false, so releasing Alt does not open the
        // menu.
        loneAlt = loneAlt || !repeat;
        return 0;
    }
    loneAlt = false;
    if (wParam == VK_F10) {
        PostMessageA(root ? root : handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
    } else if (alt && wParam == VK_F4) {
        PostMessageA(root ? root : handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (alt && wParam == VK_SPACE) {
        PostMessageA(root ? root : handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    }
    return 0;
}

LRESULT OnSysKeyUp(HWND handle, WPARAM wParam) {
    bool& loneAlt = CurrentThreadState().loneAlt;
    if (wParam == VK_MENU && loneAlt) {
        loneAlt = false;
        HWND root = GetAncestor(handle, GA_ROOT);
        PostMessageA(root ? root : handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    return 0;
}

// A child lets its parent choose first, and a nonzero answer ends the matter. A parent that comes
// through this same default answers FALSE even after setting a cursor, so the child's own choice
// then replaces it.
LRESULT OnSetCursor(const Window& window, WPARAM wParam, LPARAM lParam) {
    if ((window.style & WS_CHILD) && window.parent != nullptr &&
        SendMessageA(window.parent, WM_SETCURSOR, wParam, lParam)) {
        return TRUE;
    }
    // Hit codes can be negative, so the low word is sign-extended: 0xFFFE has to become -2 to
    // compare equal to HTERROR.
    auto hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    if (hit == HTCLIENT && window.windowClass->cursor != nullptr) {
        SetCursor(window.windowClass->cursor);
        return FALSE;
    }
    if (hit != HTERROR) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    }
    return FALSE;
}

// The question climbs the chain of parents, and the first nonzero answer is returned unchanged.
// Zero counts as no answer and gives MA_ACTIVATE.
LRESULT OnMouseActivate(const Window& window, WPARAM wParam, LPARAM lParam) {
    if ((window.style & WS_CHILD) && window.parent != nullptr) {
        LRESULT answer = SendMessageA(window.parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer != 0) {
            return answer;
        }
    }
    return MA_ACTIVATE;
}

LRESULT OnNcLButtonDown(HWND handle, WPARAM hit, LPARAM lParam) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
        // The drag is sent as a system command instead of being started here, so the window's
        // procedure can see it and refuse the move.
        SendMessageA(handle, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        return 0;
    case HTMENU:
        if (auto track = GetFrameMenuHooks().trackMenuBar) {
            track(handle, at);
        }
        return 0;
    case HTSYSMENU:
        if (auto track = GetFrameMenuHooks().trackSystemMenu) {
            track(handle, at);
        }
        return 0;
    case HTCLOSE:
    case HTMINBUTTON:
        // This does not return until the button is released. The command follows only when the
        // release is over the button that was pressed, so sliding off it cancels the click.
        if (TrackCaptionButton(handle, static_cast<LRESULT>(hit), at)) {
            WPARAM command = hit == static_cast<WPARAM>(HTCLOSE) ? SC_CLOSE : SC_MINIMIZE;
            SendMessageA(handle, WM_SYSCOMMAND, command, lParam);
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT OnGetMinMaxInfo(LPARAM lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info != nullptr) {
        SIZE screen = ScreenSize();
        info->ptMaxSize = POINT{screen.cx, screen.cy};
        info->ptMaxPosition = POINT{0, 0};
        info->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
        info->ptMaxTrackSize = POINT{screen.cx, screen.cy};
    }
    return 0;
}

// The slot is a reference into the window, so reading and replacing share the same choice.
// WM_SETICON returns the handle it replaced, which lets the caller dispose of it; the owner-thread
// check covers only the change.
LRESULT OnIcon(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    HICON& slot = wParam == 0 ? window.smallIcon : window.bigIcon;
    if (message == WM_GETICON) {
        return reinterpret_cast<LRESULT>(slot);
    }
    AssertOwnerThread(window);
    HICON previous = slot;
    slot = reinterpret_cast<HICON>(lParam);
    window.framePending = true;
    PublishWindowIcon(window);
    return reinterpret_cast<LRESULT>(previous);
}

} // namespace

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handle with no window object gets 0 for every message, before a handler can dereference
    // it.
    auto window = FindWindowObject(handle);
    if (!window) {
        return 0;
    }
    switch (message) {
    case WM_NCCREATE:
        return OnNcCreate(*window, lParam);
    case WM_NCCALCSIZE:
        return OnNcCalcSize(*window, wParam, lParam);
    case WM_NCHITTEST:
        return NonClientHitTest(*window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCACTIVATE:
        AssertOwnerThread(*window);
        window->activeFrame = wParam != 0;
        window->framePending = true;
        return TRUE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which must not take the focus on
        // activation.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            SetFocus(handle);
        }
        return 0;
    case WM_SETTEXT:
        return OnSetText(*window, lParam);
    case WM_GETTEXT:
        return OnGetText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_WINDOWPOSCHANGED:
        return OnPosChanged(handle, lParam);
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(handle, wParam, lParam);
    case WM_NCMOUSEMOVE:
        if (auto hover = GetFrameMenuHooks().hoverMenuBar; hover && wParam == HTMENU) {
            hover(handle, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return 0;
    case WM_SYSKEYUP:
        return OnSysKeyUp(handle, wParam);
    case WM_SYSCHAR:
        // Alt+Space has already asked for the system menu at its key press.
        if (wParam != ' ' && (lParam & (1 << 29))) {
            // Alt+F arrives here as 'f' and is sent to the root as SC_KEYMENU with that character,
            // which OnSysCommand passes to the menu bar's key hook.
            HWND root = GetAncestor(handle, GA_ROOT);
            SendMessageA(root ? root : handle, WM_SYSCOMMAND, SC_KEYMENU,
                         static_cast<LPARAM>(wParam));
        }
        return 0;
    case WM_SYSKEYDOWN:
        return OnSysKeyDown(handle, wParam, lParam);
    case WM_SETCURSOR:
        return OnSetCursor(*window, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(*window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        return OnNcLButtonDown(handle, wParam, lParam);
    case WM_NCRBUTTONUP:
        // A right click on the caption opens the system menu where it was made: the way to it
        // for a window without a caption icon when the window manager keeps Alt+Space.
        if (wParam == static_cast<WPARAM>(HTCAPTION)) {
            if (auto track = GetFrameMenuHooks().trackSystemMenu) {
                track(handle, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
        }
        return 0;
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo(lParam);
    case WM_CANCELMODE:
        // The capture is released only if this window holds it, so cancelling one window does not
        // break another's mouse tracking.
        if (GetCapture() == handle) {
            ReleaseCapture();
        }
        return 0;
    case WM_SETREDRAW:
        AssertOwnerThread(*window);
        window->redrawEnabled = wParam != 0;
        return 0;
    case WM_GETICON:
    case WM_SETICON:
        return OnIcon(*window, message, wParam, lParam);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(window->windowClass->icon);
    case WM_MOUSEWHEEL:
        // An unhandled wheel turn climbs from child to parent, so a scrolling ancestor can use it
        // even when the pointer is over a plain control.
        if ((window->style & WS_CHILD) && window->parent != nullptr) {
            return SendMessageA(window->parent, message, wParam, lParam);
        }
        return 0;
    default:
        return DefPaintMessage(handle, message, wParam, lParam);
    }
}
