/*
 * Derives a window's frame from its style bits and the system metrics, and tells which part of it
 * a point hits. ComputeFrame is the common source: NonClientHitTest tests its rectangles and
 * DefaultClientRect insets by its thicknesses, so a change there moves both together. Frame parts
 * are relative to the window's top-left corner, while DefaultClientRect answers in the coordinates
 * of the rectangle it is given.
 */
#include "platform/user/nonclient.h"

#include "platform/user/messages.h"
#include "platform/user/system_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_styles.h"

namespace {

// Tested from thickest to thinnest, and the first match wins. WS_CAPTION contains both WS_BORDER
// and WS_DLGFRAME, so a captioned window without WS_THICKFRAME gets the dialog frame, not the thin
// border.
int BorderFor(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) {
        return GetSystemMetrics(SM_CXFRAME);
    }
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        return GetSystemMetrics(SM_CXDLGFRAME);
    }
    if (style & WS_BORDER) {
        return GetSystemMetrics(SM_CXBORDER);
    }
    return 0;
}

// Right and bottom are exclusive, so an empty rectangle contains no point. NonClientHitTest relies
// on this for absent buttons, caption and menu bar.
bool Inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// The point must already lie within the border: the last line takes whatever is not left, top or
// bottom to be right. In a 100 x 60 window with border 4, (2, 2) is HTTOPLEFT, (50, 1) is HTTOP
// and (98, 30) is HTRIGHT.
LRESULT BorderHit(const Window& window, POINT local, int width, int height, int border) {
    if (!(window.style & WS_THICKFRAME)) {
        return HTBORDER;
    }
    bool left = local.x < border;
    bool right = local.x >= width - border;
    bool top = local.y < border;
    bool bottom = local.y >= height - border;
    if (top) {
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    }
    if (bottom) {
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    return left ? HTLEFT : HTRIGHT;
}

} // namespace

// Only the width of windowRect is used, so parent and screen coordinates give the same layout.
FrameLayout ComputeFrame(const Window& window, const RECT& windowRect) {
    FrameLayout frame;
    int width = RectWidth(windowRect);
    frame.border = BorderFor(window.style, window.exStyle);
    if (window.exStyle & WS_EX_CLIENTEDGE) {
        frame.edge += GetSystemMetrics(SM_CXEDGE);
    }
    if (window.exStyle & WS_EX_STATICEDGE) {
        frame.edge += GetSystemMetrics(SM_CXBORDER);
    }
    // WS_CAPTION is two bits, and both must be set; a plain WS_BORDER window would otherwise gain
    // a caption.
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        frame.captionHeight =
            GetSystemMetrics((window.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
        int b = frame.border;
        frame.caption = RECT{b, b, width - b, b + frame.captionHeight};
        // With width 200, border 4, caption height 19 and buttonWidth 16, the close button is
        // {178, 6, 194, 21} and the minimize button {160, 6, 176, 21}, with gaps of 2 around them.
        int buttonWidth = GetSystemMetrics(SM_CXSIZE) - 2;
        int buttonHeight = frame.captionHeight - 4;
        int top = b + 2;
        if (window.style & WS_SYSMENU) {
            frame.closeButton =
                RECT{width - b - 2 - buttonWidth, top, width - b - 2, top + buttonHeight};
            if (window.style & WS_MINIMIZEBOX) {
                int right = frame.closeButton.left - 2;
                frame.minimizeButton = RECT{right - buttonWidth, top, right, top + buttonHeight};
            }
            if (!(window.exStyle & WS_EX_DLGMODALFRAME) && !(window.exStyle & WS_EX_TOOLWINDOW)) {
                int icon = GetSystemMetrics(SM_CXSMICON);
                int iconTop = b + (frame.captionHeight - icon) / 2;
                frame.iconButton = RECT{b + 2, iconTop, b + 2 + icon, iconTop + icon};
            }
        }
    }
    // A WS_CHILD window gets no menu bar, whatever its menu field holds.
    if (!(window.style & WS_CHILD) && window.menu != nullptr) {
        frame.menuHeight = GetSystemMetrics(SM_CYMENU);
        int top = frame.border + frame.captionHeight;
        frame.menuBar = RECT{frame.border, top, width - frame.border, top + frame.menuHeight};
    }
    return frame;
}

LRESULT NonClientHitTest(const Window& window, POINT screen) {
    RECT rect = WindowScreenRect(window);
    if (!Inside(rect, screen)) {
        return HTNOWHERE;
    }
    POINT local{screen.x - rect.left, screen.y - rect.top};
    // The client area is tested first, so it wins wherever it reaches over the frame.
    if (Inside(window.clientRect, local)) {
        return HTCLIENT;
    }
    FrameLayout frame = ComputeFrame(window, window.windowRect);
    int width = RectWidth(rect);
    int height = RectHeight(rect);
    // The buttons and icon lie inside the caption rectangle, so they must be tested before it.
    if (Inside(frame.closeButton, local)) {
        return HTCLOSE;
    }
    if (Inside(frame.minimizeButton, local)) {
        return HTMINBUTTON;
    }
    if (Inside(frame.iconButton, local)) {
        return HTSYSMENU;
    }
    if (Inside(frame.caption, local)) {
        return HTCAPTION;
    }
    if (Inside(frame.menuBar, local)) {
        return HTMENU;
    }
    int border = frame.border;
    if (border > 0 && (local.x < border || local.y < border || local.x >= width - border ||
                       local.y >= height - border)) {
        return BorderHit(window, local, width, height, border);
    }
    // What remains is inside the outer border but outside the client area, such as the client
    // edge.
    return HTBORDER;
}

// For {0, 0, 200, 100} with border 4, edge 2, caption 19 and no menu, the result is {6, 25, 194,
// 94}.
RECT DefaultClientRect(const Window& window, const RECT& windowRect) {
    FrameLayout frame = ComputeFrame(window, windowRect);
    int inset = frame.border + frame.edge;
    RECT client{windowRect.left + inset,
                windowRect.top + inset + frame.captionHeight + frame.menuHeight,
                windowRect.right - inset, windowRect.bottom - inset};
    // A window smaller than its frame gets an empty client area instead of a negative size: at
    // width 8 and inset 6, right would be 2 and becomes 6.
    if (client.right < client.left) {
        client.right = client.left;
    }
    if (client.bottom < client.top) {
        client.bottom = client.top;
    }
    return client;
}
