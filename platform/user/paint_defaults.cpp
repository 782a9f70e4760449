/*
 * Supplies the default answers to painting messages. DefPaintMessage looks the window up and calls
 * one handler per message; wParam is the device context for erasing, printing and control colours,
 * while the handlers of WM_PAINT and WM_NCPAINT obtain their own. Printing draws only the frame
 * directly and sends messages for the rest, so the procedures of the window and its children take
 * part.
 */
#include "platform/gdi/gdi.h"
#include "platform/user/def_window_handlers.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/paint_internal.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_styles.h"

namespace {

// A class brush that is a small number is a system colour index plus one.
HBRUSH ClassBrush(const Window& window) {
    HBRUSH brush = window.windowClass->background;
    auto value = reinterpret_cast<UINT_PTR>(brush);
    // A value of 6 gives system colour 5. Zero falls through and returns a null brush, which the
    // caller reads as "no background"; anything above 64 is taken as a real brush handle.
    if (value != 0 && value <= 64) {
        return GetSysColorBrush(static_cast<int>(value) - 1);
    }
    return brush;
}

LRESULT OnPaint(HWND handle) {
    PAINTSTRUCT paint;
    // Nothing is drawn, but the pair is still needed: BeginPaint validates the update region, and
    // a region left invalid would make the window due for WM_PAINT again and again.
    BeginPaint(handle, &paint);
    EndPaint(handle, &paint);
    return 0;
}

LRESULT OnEraseBackground(const Window& window, HDC dc) {
    HBRUSH brush = ClassBrush(window);
    if (brush == nullptr || dc == nullptr) {
        // Zero tells the sender that the background was not erased.
        return 0;
    }
    // Only the size of clientRect is used, because the context's origin is already the client
    // area's corner.
    RECT client{0, 0, RectWidth(window.clientRect), RectHeight(window.clientRect)};
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT OnNcPaint(Window& window) {
    HDC dc = OpenWindowContext(window, true, nullptr);
    if (dc != nullptr) {
        PaintFrame(window, dc);
        ReleaseDC(window.handle, dc);
    }
    return 0;
}

// WM_PRINT: the frame, the background, the client area and the children as asked, all into
// the given context with the window's top-left corner at the context's origin.
LRESULT OnPrint(Window& window, HDC dc, LPARAM options) {
    if ((options & PRF_CHECKVISIBLE) && !IsReallyVisible(window)) {
        return 0;
    }
    if (options & PRF_NONCLIENT) {
        PaintFrame(window, dc);
    }
    POINT previous{};
    // From here on the origin is the client corner, which is what the client messages and the
    // children's rectangles expect. With the client at (4, 23), a child at (10, 10) prints at (14,
    // 33) from the window's corner. The old origin is kept for the end.
    OffsetViewportOrgEx(dc, window.clientRect.left, window.clientRect.top, &previous);
    HRGN savedClip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn copies into an existing region and returns 1 only if a clip was set. Without one,
    // savedClip stays meaningless and the clip must be removed at the end, not restored.
    bool hadClip = GetClipRgn(dc, savedClip) == 1;
    IntersectClipRect(dc, 0, 0, RectWidth(window.clientRect), RectHeight(window.clientRect));
    if (options & PRF_ERASEBKGND) {
        SendMessageA(window.handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }
    if (options & PRF_CLIENT) {
        SendMessageA(window.handle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), options);
    }
    if (options & PRF_CHILDREN) {
        // Works on a copy, since the messages sent in the loop may change the child list. The
        // order is reversed so that upper children are drawn last, over the lower ones.
        std::vector<HWND> children = window.children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto child = FindWindowObject(*it);
            if (!child || !(child->style & WS_VISIBLE)) {
                continue;
            }
            POINT inner{};
            OffsetViewportOrgEx(dc, child->windowRect.left, child->windowRect.top, &inner);
            // A child prints its frame and client area whatever was asked of the parent; the other
            // options, such as PRF_CHILDREN, pass down unchanged.
            SendMessageA(*it, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                         (options | PRF_NONCLIENT | PRF_CLIENT) & ~PRF_CHECKVISIBLE);
            SetViewportOrgEx(dc, inner.x, inner.y, nullptr);
        }
    }
    // SelectClipRgn takes a copy, so the saved region can be deleted right after.
    SelectClipRgn(dc, hadClip ? savedClip : nullptr);
    DeleteObject(savedClip);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    return 0;
}

LRESULT OnControlColour(UINT message, HDC dc) {
    bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int background = window ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(background));
    // The brush belongs to the system, so the receiver must not delete it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

} // namespace

LRESULT DefPaintMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto window = FindWindowObject(handle);
    if (!window) {
        return 0;
    }
    auto dc = reinterpret_cast<HDC>(wParam);
    switch (message) {
    case WM_PAINT:
        return OnPaint(handle);
    case WM_ERASEBKGND:
        return OnEraseBackground(*window, dc);
    case WM_NCPAINT:
        return OnNcPaint(*window);
    case WM_PRINT:
        return OnPrint(*window, dc, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return OnControlColour(message, dc);
    default:
        return 0;
    }
}
