/*
 * Records which parts of windows need painting and gets them painted. Invalidation only adds to a
 * window's `update` region, sets `erasePending` or `framePending` and spreads to children.
 * Painting follows later, through FindWindowToPaint for the message loop, or at once when
 * UpdateWindow or RedrawWindow walks the tree and sends the messages. Update regions are in window
 * coordinates, with the origin at the window's top-left corner, while callers' rectangles are in
 * client coordinates. InvalidateRect and RedrawWindow queue an invalidation for a window of
 * another thread instead of touching its state.
 */
#include "platform/base/threads.h"
#include "platform/gdi/regions.h"
#include "platform/user/held_presents.h"
#include "platform/user/message_api.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/paint_api.h"
#include "platform/user/paint_internal.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_styles.h"
#include "platform/user/z_order.h"

#include <algorithm>

namespace {

RECT OffsetRect(RECT rect, int dx, int dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

RECT Intersection(const RECT& a, const RECT& b) {
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Rectangles that merely touch do not overlap: {0,0,10,10} and {10,0,20,10} meet at left =
    // right = 10 and give the zero rectangle.
    if (result.right <= result.left || result.bottom <= result.top) {
        return RECT{0, 0, 0, 0};
    }
    return result;
}

bool IsEmptyRect(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// RDW_ALLCHILDREN wins over everything else. With neither flag the style decides: a
// WS_CLIPCHILDREN window does not draw over its children, so they need no repaint after it.
bool ChildrenFollow(const Window& window, UINT flags) {
    if (flags & RDW_ALLCHILDREN) {
        return true;
    }
    return !(flags & RDW_NOCHILDREN) && !(window.style & WS_CLIPCHILDREN);
}

HWND SearchPaint(HWND handle, HWND filter) {
    auto window = FindWindowObject(handle);
    if (!window || !(window->style & WS_VISIBLE) || window->minimized) {
        return nullptr;
    }
    // Due frames are painted during the search itself, also in windows the filter excludes. A
    // window with only its frame due is therefore never returned.
    SendNcPaintIfPending(*window);
    if ((filter == nullptr || filter == handle) && !window->update.IsEmpty()) {
        return handle;
    }
    // Lower siblings first, so that upper ones paint over them.
    std::vector<HWND> children = window->children;
    // A filter that did not match here may still name a window further down, so the search goes on
    // into the children.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (HWND found = SearchPaint(*it, filter)) {
            return found;
        }
    }
    return nullptr;
}

// Unlike SearchPaint this sends no messages, so it can walk the live child list, and a pending
// frame counts as needing paint.
bool NeedsPaint(const Window& window) {
    if (!(window.style & WS_VISIBLE) || window.minimized) {
        return false;
    }
    if (!window.update.IsEmpty() || window.framePending) {
        return true;
    }
    for (HWND handle : window.children) {
        auto child = FindWindowObject(handle);
        if (child && NeedsPaint(*child)) {
            return true;
        }
    }
    return false;
}

void UpdateTree(HWND handle) {
    auto window = FindWindowObject(handle);
    if (!window || !IsReallyVisible(*window) || window->minimized) {
        return;
    }
    SendNcPaintIfPending(*window);
    if (!window->update.IsEmpty()) {
        SendMessageA(handle, WM_PAINT, 0, 0);
    }
    // Copied after WM_PAINT, so children the handler created or removed are accounted for. One
    // destroyed later in the loop is no longer found and is skipped.
    std::vector<HWND> children = window->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        UpdateTree(*it);
    }
}

// Painting it now shows it with the rest of its tree, at the end of the pass.
void UpdateTreeAndShow(HWND handle) {
    auto window = FindWindowObject(handle);
    Window* root = window ? RootOf(*window) : nullptr;
    // The handle is kept rather than the pointer, because painting runs window procedures that may
    // destroy the root.
    HWND rootHandle = root ? root->handle : nullptr;
    {
        // The inner block ends the pass before PresentHeld is called.
        PaintPassScope pass;
        UpdateTree(handle);
    }
    if (rootHandle != nullptr) {
        PresentHeld(rootHandle);
    }
}

// A frame style, or a client area that a procedure's WM_NCCALCSIZE made smaller than the
// window (a popup menu's frame, which has no style of its own).
bool HasNonClientArea(const Window& window) {
    if (window.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME) ||
        window.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) {
        return true;
    }
    // The client rectangle is relative to the window's corner. For a 100 by 50 window,
    // {0,0,100,50} means no frame, while {1,1,99,49} means a frame one pixel wide.
    const RECT& client = window.clientRect;
    return client.left > 0 || client.top > 0 || client.right < RectWidth(window.windowRect) ||
           client.bottom < RectHeight(window.windowRect);
}

} // namespace

bool TreeNeedsPaint(HWND root) {
    auto window = FindWindowObject(root);
    return window && NeedsPaint(*window);
}

void SendNcPaintIfPending(Window& window) {
    AssertOwnerThread(window);
    // For a hidden window the flag stays set, so the frame is still painted once the window is
    // visible.
    if (window.framePending && IsReallyVisible(window)) {
        // Cleared before sending, so that a nested search does not send the message again and a
        // handler that marks the frame anew is not overruled. The wParam of 1 stands for the whole
        // frame.
        window.framePending = false;
        PaintPassScope pass;
        SendMessageA(window.handle, WM_NCPAINT, 1, 0);
    }
}

void InvalidateWindowArea(Window& window, const RECT* rectInClient, bool erase, bool frame,
                          bool children) {
    AssertOwnerThread(window);
    // With redrawing off the request is dropped for the children too, and nothing is remembered
    // for later.
    if (!window.redrawEnabled) {
        return;
    }
    const RECT client = window.clientRect;
    // The client area in window coordinates; a caller's rectangle is shifted by the same offset
    // and cut to it, so `update` never gains area outside the client area here.
    RECT area =
        OffsetRect(RECT{0, 0, RectWidth(client), RectHeight(client)}, client.left, client.top);
    if (rectInClient != nullptr) {
        area = Intersection(OffsetRect(*rectInClient, client.left, client.top), area);
    }
    if (!IsEmptyRect(area)) {
        window.update.Unite(area);
        // Erasing is sticky: a later invalidation without `erase` does not cancel an earlier one
        // that asked for it.
        window.erasePending = window.erasePending || erase;
    }
    if (frame && HasNonClientArea(window)) {
        window.framePending = true;
    }
    if (!children) {
        return;
    }
    RECT spread = OffsetRect(area, -client.left, -client.top); // parent client coordinates
    if (rectInClient == nullptr && frame) {
        spread = RECT{0, 0, RectWidth(client), RectHeight(client)};
    }
    for (HWND handle : window.children) {
        auto child = FindWindowObject(handle);
        if (!child || !(child->style & WS_VISIBLE)) {
            continue;
        }
        // A child's windowRect lies in its parent's client coordinates, so it can be compared with
        // `spread` directly.
        RECT overlap = Intersection(spread, child->windowRect);
        if (IsEmptyRect(overlap)) {
            continue;
        }
        // Converts to the child's client coordinates. A child at {10,10,110,60} with client
        // {2,2,98,48}, hit by {0,0,50,30}, overlaps in {10,10,50,30}, which becomes {-2,-2,38,18}.
        // The negative edges lie outside the child's client area, so its frame is touched.
        RECT local = OffsetRect(overlap, -child->windowRect.left - child->clientRect.left,
                                -child->windowRect.top - child->clientRect.top);
        RECT childClient{0, 0, RectWidth(child->clientRect), RectHeight(child->clientRect)};
        bool touchesFrame = !(Intersection(local, childClient).left == local.left &&
                              Intersection(local, childClient).right == local.right &&
                              Intersection(local, childClient).top == local.top &&
                              Intersection(local, childClient).bottom == local.bottom);
        // The child's own style decides whether the spread goes on below it.
        InvalidateWindowArea(*child, &local, erase, touchesFrame || frame,
                             !(child->style & WS_CLIPCHILDREN));
    }
}

void InvalidateParentArea(Window& window, const RECT& rectInParentClient) {
    if (IsTopLevel(window)) {
        return;
    }
    if (auto parent = FindWindowObject(window.parent)) {
        // Erases and includes children, so that siblings lying in the area are repainted along
        // with the parent's background.
        InvalidateWindowArea(*parent, &rectInParentClient, true, false, true);
    }
}

void InvalidateOnOwnerThread(HWND handle, const RECT* rect, bool erase) {
    if (auto window = FindWindowObject(handle)) {
        InvalidateWindowArea(*window, rect, erase, false, ChildrenFollow(*window, 0));
    }
}

HWND FindWindowToPaint(HWND filter) {
    DWORD thread = GetCurrentThreadId();
    for (HWND top : TopLevelOrder()) {
        auto window = FindWindowObject(top);
        // Other threads' windows are skipped: SearchPaint may send the frame message, which
        // asserts that the owner thread is running.
        if (!window || window->threadId != thread) {
            continue;
        }
        if (HWND found = SearchPaint(top, filter)) {
            return found;
        }
    }
    return nullptr;
}

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    auto window = CheckWindow(handle);
    if (!window) {
        return FALSE;
    }
    if (window->threadId != GetCurrentThreadId()) {
        if (window->queue) {
            window->queue->QueueInvalidate(handle, rect, erase != FALSE);
        }
        // For another thread's window TRUE only says that the handle was good; the area is not yet
        // invalid when the call returns.
        return TRUE;
    }
    InvalidateOnOwnerThread(handle, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
    auto window = CheckWindow(handle);
    if (!window) {
        return FALSE;
    }
    AssertOwnerThread(*window);
    // Null validates everything and drops the pending erase. A rectangle only removes its own area
    // and leaves `erasePending` alone, since other parts may still need it.
    if (rect == nullptr) {
        window->update.Clear();
        window->erasePending = false;
    } else {
        window->update.Subtract(OffsetRect(*rect, window->clientRect.left, window->clientRect.top));
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL) {
    auto window = CheckWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Reports the bounding box, in client coordinates, and changes nothing. Bounds of {4,23,54,43}
    // with the client at (4, 23) come out as {0,0,50,20}.
    bool any = !window->update.IsEmpty();
    if (rect != nullptr) {
        *rect = any ? OffsetRect(window->update.Bounds(), -window->clientRect.left,
                                 -window->clientRect.top)
                    : RECT{0, 0, 0, 0};
    }
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle) {
    if (!CheckWindow(handle)) {
        return FALSE;
    }
    UpdateTreeAndShow(handle);
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN region, UINT flags) {
    auto window = CheckWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Declared outside the block because `rect` may point to it until the end of the call. A
    // region replaces the caller's rectangle and counts as its bounding box, so an L shape covers
    // its missing corner too.
    RECT regionBounds{};
    if (region != nullptr) {
        Region shape;
        if (!GetRegionOfHandle(region, shape)) {
            return FALSE;
        }
        regionBounds = shape.Bounds();
        rect = &regionBounds;
    }
    if (window->threadId != GetCurrentThreadId()) {
        if ((flags & RDW_INVALIDATE) && window->queue) {
            window->queue->QueueInvalidate(handle, rect, (flags & RDW_ERASE) != 0);
        }
        return TRUE;
    }
    if (flags & RDW_INVALIDATE) {
        InvalidateWindowArea(*window, rect, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0,
                             ChildrenFollow(*window, flags));
    } else if (flags & RDW_VALIDATE) {
        ValidateRect(handle, rect);
    }
    // Comes after the invalidation, so that the area just added is painted before the call
    // returns.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateTreeAndShow(handle);
    }
    return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
    // A null region means the whole client area, as a null rectangle does for InvalidateRect.
    if (region == nullptr) {
        return InvalidateRect(window, nullptr, erase);
    }
    return RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}
