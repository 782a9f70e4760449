#include "xplook/xp_menu_window.h"

#include "platform/afx/cwindow_dc.h"
#include "platform/afx/cwnd.h"
#include "platform/gdi/sys_colors.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "xplook/brush_scope.h"
#include "xplook/capture_screen.h"
#include "xplook/hls_color.h"
#include "xplook/menu_painting.h"
#include "xplook/menu_shadow.h"
#include "xplook/pen_scope.h"
#include "xplook/windows_version_class.h"

namespace {

// The frame and the shadow margin around the client area, across and down.
constexpr int kFrameAndShadow = 2 * 3 + CXPMenuWindow::kShadow;

CRect WindowAtOrigin(HWND window) {
    CRect rect;
    ::GetWindowRect(window, &rect);
    rect.OffsetRect(-rect.left, -rect.top);
    return rect;
}

} // namespace

void CXPMenuWindow::OnPosChanging(WINDOWPOS* pos) {
    if (pos == nullptr) {
        return;
    }
    if (HasOwnMenuShadow()) {
        pos->cx += kShadow;
        pos->cy += kShadow;
    }
    pos->y -= 1;
    m_left = pos->x;
    m_top = pos->y;
}

void CXPMenuWindow::CaptureBackground() {
    if (::IsWindowVisible(m_hWnd)) {
        return;
    }
    m_background.DeleteObject();
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    RECT under{m_left, m_top, m_left + client.Width() + kFrameAndShadow,
               m_top + client.Height() + kFrameAndShadow};
    if (HBITMAP captured = CaptureScreenRect(under)) {
        m_background.Attach(reinterpret_cast<HGDIOBJ>(captured));
    }
}

void CXPMenuWindow::DrawFrame(CDC* dc, const CRect& window) const {
    CRect frame = window;
    if (HasOwnMenuShadow()) {
        frame.right -= kShadow;
        frame.bottom -= kShadow;
    }
    CBrushScope hollow(dc, kHollowBrushColor);
    CPenScope pen(dc, ::GetSysColor(COLOR_3DDKSHADOW));
    dc->Rectangle(&frame);
    pen.SetColor(ShadeColor(::GetSysColor(COLOR_BTNFACE), 75, 0));
    frame.DeflateRect(1, 1);
    dc->Rectangle(&frame);
    frame.DeflateRect(1, 1);
    dc->Rectangle(&frame);
}

// The open item's outline runs along its rectangle's edges; the joint opens the popup's top
// border between them, where the item's fill continues into the popup.
void CXPMenuWindow::DrawJoint(CDC* dc) const {
    const RECT& item = DroppedItemRect();
    if (::IsRectEmpty(&item) || item.bottom != m_top + 1) {
        return;
    }
    CPenScope pen(dc, ShadeColor(::GetSysColor(COLOR_BTNFACE), 20, 0));
    dc->MoveTo(item.left - m_left + 1, 0);
    dc->LineTo(item.right - m_left - 1, 0);
}

void CXPMenuWindow::PaintNcFrame() {
    CWindowDC dc(CWnd::FromHandle(m_hWnd));
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    m_left = window.left;
    m_top = window.top;
    window.OffsetRect(-window.left, -window.top);
    // Once per size: the shadow darkens what the window shows, and twice would darken it twice.
    if (window.EqualRect(&m_lastFrame)) {
        return;
    }
    m_lastFrame = window;
    DrawFrame(&dc, window);
    DrawJoint(&dc);
    if (HasOwnMenuShadow()) {
        DrawMenuShadow(dc, dc, window);
    }
}

void CXPMenuWindow::PrintFrame(CDC* dc, bool itemsDrawn) {
    if (dc == nullptr) {
        return;
    }
    CRect window = WindowAtOrigin(m_hWnd);
    m_lastFrame = window;
    DrawFrame(dc, window);
    if (itemsDrawn) {
        DrawJoint(dc);
    }
    if (HasOwnMenuShadow()) {
        PrintShadow(dc, window);
    }
}

// The margin's untouched corners show the screen as it was, and the bands darken it. Without a
// background (the capture failed) there is nothing to darken, and the shadow is left out.
void CXPMenuWindow::PrintShadow(CDC* dc, const CRect& window) {
    if (!HasBackground()) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&m_background);
    const int w = window.Width();
    const int h = window.Height();
    dc->BitBlt(0, h - kShadow, 2 * kShadow, kShadow, &memory, 0, h - kShadow, SRCCOPY);
    dc->BitBlt(w - kShadow, h - kShadow, kShadow, kShadow, &memory, w - kShadow, h - kShadow,
               SRCCOPY);
    dc->BitBlt(w - kShadow, 0, kShadow, 2 * kShadow, &memory, w - kShadow, 0, SRCCOPY);
    DrawMenuShadow(memory, *dc, window);
    memory.SelectObject(old);
}

void CXPMenuWindow::Release() {
    if (HANDLE previous = ::GetPropA(m_hWnd, kOldProcProperty)) {
        ::SetWindowLongA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemovePropA(m_hWnd, kOldProcProperty);
    }
    m_background.DeleteObject();
}
