/*
 * Moves, sizes, restacks, shows and hides windows, and translates points between client and screen
 * coordinates. SetWindowPos, MoveWindow and BringWindowToTop all end in SetWindowPosInternal,
 * which lets the window amend the request, works out both rectangles, stores them, then settles
 * stacking, visibility, painting and activation before reporting the outcome. The order matters:
 * repainting compares the old state with fields already updated, and the closing message carries
 * the rectangle that was applied.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_styles.h"
#include "platform/user/z_order.h"

#include <algorithm>

namespace {

RECT Offset(RECT rect, int dx, int dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The new client rectangle (window coordinates) after a change of size or frame.
RECT CalcClient(Window& window, const RECT& newRect, const RECT& oldRect, WINDOWPOS& pos) {
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = newRect;
    params.rgrc[1] = oldRect;
    // The message works in the parent's client coordinates (the screen's for a top-level window),
    // while clientRect is relative to the window's corner, hence the shift here and back below.
    // With the window at (100, 50), an answer starting at (104, 73) is stored as (4, 23).
    params.rgrc[2] = Offset(window.clientRect, oldRect.left, oldRect.top);
    params.lppos = &pos;
    SendMessageA(window.handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    return Offset(params.rgrc[0], -newRect.left, -newRect.top);
}

void ApplyZOrder(Window& window, HWND insertAfter) {
    AssertOwnerThread(window);
    if (IsTopLevel(window)) {
        if (insertAfter == HWND_BOTTOM) {
            LowerTopLevel(window.handle);
        } else {
            if (insertAfter == HWND_TOPMOST) {
                window.exStyle |= WS_EX_TOPMOST;
            } else if (insertAfter == HWND_NOTOPMOST) {
                window.exStyle &= ~WS_EX_TOPMOST;
            }
            RaiseTopLevel(window.handle);
        }
        return;
    }
    auto parent = FindWindowObject(window.parent);
    if (!parent) {
        return;
    }
    if (insertAfter == HWND_BOTTOM) {
        LowerChild(*parent, window.handle);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
               insertAfter == HWND_NOTOPMOST) {
        RaiseChild(*parent, window.handle);
    } else {
        // The window leaves the list before insertAfter is looked up, because erasing would
        // invalidate the iterator. Moving A after C in [A, B, C] gives [B, C], then [B, C, A]. A
        // handle that is no sibling puts the window at the bottom.
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle),
                       siblings.end());
        auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(after == siblings.end() ? siblings.end() : after + 1, window.handle);
    }
}

// A top-level window has its own surface, so a mere move needs no painting. A child shares its
// top-level window's surface: the parent must repaint the place the child left, and the child must
// paint itself at the new one.
void RepaintAfterChange(Window& window, const RECT& oldRect, bool wasVisible, bool sizeChanged,
                        bool moved, UINT flags) {
    bool visible = (window.style & WS_VISIBLE) != 0;
    bool redraw = !(flags & SWP_NOREDRAW);
    if (IsTopLevel(window)) {
        if (redraw && visible && (sizeChanged || !wasVisible || (flags & SWP_FRAMECHANGED))) {
            InvalidateWindowArea(window, nullptr, true, true, true);
        }
        return;
    }
    bool changed = sizeChanged || moved || wasVisible != visible;
    if (wasVisible && changed) {
        InvalidateParentArea(window, oldRect);
    }
    if (visible && redraw && (changed || (flags & SWP_FRAMECHANGED))) {
        InvalidateWindowArea(window, nullptr, true, true, true);
    }
}

} // namespace

BOOL SetWindowPosInternal(HWND handle, HWND insertAfter, int x, int y, int width, int height,
                          UINT flags) {
    auto window = CheckWindow(handle);
    if (!window || IsDesktop(handle)) {
        return FALSE;
    }
    WINDOWPOS pos{handle, insertAfter, x, y, width, height, flags};
    // Parts the caller leaves alone get their current values, so a WM_WINDOWPOSCHANGING handler
    // sees real numbers.
    if (flags & SWP_NOMOVE) {
        pos.x = window->windowRect.left;
        pos.y = window->windowRect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = RectWidth(window->windowRect);
        pos.cy = RectHeight(window->windowRect);
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageA(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!IsWindow(handle)) {
            return FALSE;
        }
    }
    // The handler may rewrite the request or move the window itself, so the flags and old
    // rectangles are read after it returns.
    flags = pos.flags;
    const RECT oldRect = window->windowRect;
    const RECT oldClient = window->clientRect;
    // Negative sizes become 0: a width of -5 yields right equal to left.
    RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    if (flags & SWP_NOMOVE) {
        newRect = Offset(newRect, oldRect.left - newRect.left, oldRect.top - newRect.top);
    }
    if (flags & SWP_NOSIZE) {
        newRect.right = newRect.left + RectWidth(oldRect);
        newRect.bottom = newRect.top + RectHeight(oldRect);
    }
    bool sizeChanged =
        RectWidth(newRect) != RectWidth(oldRect) || RectHeight(newRect) != RectHeight(oldRect);
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool wasVisible = (window->style & WS_VISIBLE) != 0;

    RECT newClient = window->clientRect;
    // The client rectangle is relative to the window's corner, so a pure move leaves it valid and
    // sends no WM_NCCALCSIZE.
    if (sizeChanged || (flags & SWP_FRAMECHANGED)) {
        newClient = CalcClient(*window, newRect, oldRect, pos);
    }
    AssertOwnerThread(*window);
    window->windowRect = newRect;
    window->clientRect = newClient;
    if (!(flags & SWP_NOZORDER)) {
        ApplyZOrder(*window, insertAfter);
    }
    if ((flags & SWP_SHOWWINDOW) && !wasVisible) {
        window->style |= WS_VISIBLE;
    } else if ((flags & SWP_HIDEWINDOW) && wasVisible) {
        window->style &= ~WS_VISIBLE;
    }
    bool visible = (window->style & WS_VISIBLE) != 0;
    RepaintAfterChange(*window, oldRect, wasVisible, sizeChanged, moved, flags);
    if (IsTopLevel(*window)) {
        SyncSurface(*window);
        if (!visible && wasVisible && GetActiveWindow() == handle) {
            // Hiding the active window passes activation on. In the other branch even a plain move
            // activates a visible window, unless SWP_NOACTIVATE is given or it is minimized.
            ActivateNextAfter(handle);
        } else if (visible && !(flags & SWP_NOACTIVATE) && !window->minimized) {
            ActivateWindow(handle, false);
        }
    }
    pos.x = newRect.left;
    pos.y = newRect.top;
    pos.cx = RectWidth(newRect);
    pos.cy = RectHeight(newRect);
    bool clientSized = RectWidth(newClient) != RectWidth(oldClient) ||
                       RectHeight(newClient) != RectHeight(oldClient);
    bool clientMoved = moved || newClient.left != oldClient.left || newClient.top != oldClient.top;
    // Adds SWP_NOSIZE or SWP_NOMOVE when nothing of that kind happened. Moving from (10, 10) to
    // (20, 10) at the same size adds SWP_NOSIZE alone.
    pos.flags =
        flags | (clientSized || sizeChanged ? 0 : SWP_NOSIZE) | (clientMoved ? 0 : SWP_NOMOVE);
    SendMessageA(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    auto target = CheckWindow(window);
    if (!target) {
        return FALSE;
    }
    // SetWindowPosInternal writes fields that belong to the window's thread, so other threads are
    // refused.
    if (target->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return SetWindowPosInternal(window, insertAfter, x, y, width, height, flags);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    auto window = CheckWindow(handle);
    if (!window || rect == nullptr) {
        return FALSE;
    }
    *rect = WindowScreenRect(*window);
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    auto window = CheckWindow(handle);
    if (!window || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, RectWidth(window->clientRect), RectHeight(window->clientRect)};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
    auto window = CheckWindow(handle);
    if (!window || point == nullptr) {
        return FALSE;
    }
    POINT origin = ClientScreenOrigin(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
    auto window = CheckWindow(handle);
    if (!window || point == nullptr) {
        return FALSE;
    }
    POINT origin = ClientScreenOrigin(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null window means the screen, with origin (0, 0). Mapping from a client origin of (100, 80) to
// one of (30, 20) shifts by (70, 60), so (5, 5) becomes (75, 65). The result packs the low 16 bits
// of both shifts; 0 means either an unknown window, with the points untouched, or no shift at all.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT fromOrigin{0, 0};
    POINT toOrigin{0, 0};
    if (from != nullptr) {
        auto window = CheckWindow(from);
        if (!window) {
            return 0;
        }
        fromOrigin = ClientScreenOrigin(*window);
    }
    if (to != nullptr) {
        auto window = CheckWindow(to);
        if (!window) {
            return 0;
        }
        toOrigin = ClientScreenOrigin(*window);
    }
    int dx = fromOrigin.x - toOrigin.x;
    int dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
