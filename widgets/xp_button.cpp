/*
 * Paints an owner-drawn push button from two sources: the item state in each draw request, and the
 * hover flag kept by the mouse messages. A mouse move asks for hover and leave notices, those
 * notices flip the flag and invalidate the window, and DrawItem later repaints the whole button.
 * DrawItem works through an off-screen context in layers: corner fill, outline, gradient, state
 * frame, caption. It sets the focus and emphasis flags before calling the two paint helpers, which
 * read them from the object.
 */
#include "widgets/xp_button.h"

#include "platform/gdi/system_metrics.h"
#include "platform/gdi/text_output.h"
#include "platform/user/input_api.h"
#include "widgets/offscreen_dc.h"

#include <array>

namespace {

// Outside the rounded corners the button shows this, the colour of the window around it.
constexpr COLORREF kCornerFill = RGB(232, 229, 211);
constexpr int kCornerEllipse = 10;
constexpr int kGradientSteps = 64;
constexpr DWORD kHoverTimeMs = 1;

} // namespace

IMPLEMENT_DYNCREATE(CXPButton, CButton)

BEGIN_MESSAGE_MAP(CXPButton, CButton)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CXPButton::CXPButton()
    : m_outlinePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0)),
      m_hoverPen1(PS_INSIDEFRAME, 3, RGB(250, 196, 88)),
      m_hoverPen3(PS_INSIDEFRAME, 2, RGB(252, 210, 121)),
      m_hoverPen2(PS_INSIDEFRAME, 3, RGB(251, 202, 106)),
      m_hoverPen4(PS_INSIDEFRAME, 2, RGB(229, 151, 0)),
      m_focusPen1(PS_INSIDEFRAME, 3, RGB(153, 198, 252)),
      m_focusPen3(PS_INSIDEFRAME, 2, RGB(162, 201, 255)),
      m_focusPen2(PS_INSIDEFRAME, 3, RGB(162, 189, 252)),
      m_focusPen4(PS_INSIDEFRAME, 2, RGB(162, 201, 255)) {}

CXPButton::~CXPButton() = default;

void CXPButton::PreSubclassWindow() {
    // BS_OWNERDRAW is 0xB within the button type bits, so adding it to a push button (0) or a
    // default push button (1) gives exactly 0xB.
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

void CXPButton::OnMouseMove(UINT flags, CPoint point) {
    // One request lasts until the pointer leaves, so later moves do not issue it again. If the
    // request fails the flag stays FALSE and the next move retries.
    if (!m_tracking) {
        // The record sized as 32-bit programs size it.
        TRACKMOUSEEVENT request{};
        request.cbSize = kTrackMouseEventSize32;
        request.dwFlags = TME_HOVER | TME_LEAVE;
        request.hwndTrack = m_hWnd;
        request.dwHoverTime = kHoverTimeMs;
        m_tracking = _TrackMouseEvent(&request);
    }
    CButton::OnMouseMove(flags, point);
}

LRESULT CXPButton::OnMouseHover(WPARAM, LPARAM) {
    m_hover = TRUE;
    InvalidateRect(nullptr, TRUE);
    return 1;
}

LRESULT CXPButton::OnMouseLeave(WPARAM, LPARAM) {
    m_tracking = FALSE;
    m_hover = FALSE;
    InvalidateRect(nullptr, FALSE);
    return 0;
}

void CXPButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* target = CDC::FromHandle(item->hDC);
    if (!target) {
        return;
    }
    COffscreenDC dc(target);
    CRect rect(item->rcItem);
    dc.FillSolidRect(&rect, kCornerFill);

    CString text;
    GetWindowText(text);

    // A fresh memory context's brush is the white stock brush: the outline's inside is white.
    m_savedPen = dc.SelectObject(&m_outlinePen);
    dc.RoundRect(&rect, CPoint(kCornerEllipse, kCornerEllipse));

    m_focused = (item->itemState & ODS_FOCUS) != 0;
    m_emphasised = m_focused;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    if (pressed || (item->itemState & ODS_DEFAULT)) {
        m_emphasised = TRUE;
    }
    // The outline pen comes out before PaintStateFrame runs, because that method reuses m_savedPen
    // for its own restore.
    dc.SelectObject(m_savedPen);

    CRect inner = rect;
    inner.InflateRect(-GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    PaintGradient(dc, inner);
    if (m_focused || m_hover) {
        PaintStateFrame(dc, inner);
    }

    if (!text.IsEmpty()) {
        // Measured before the caption's font is selected, in the context's own font: the
        // caption is placed by that size.
        SIZE extent{0, 0};
        ::GetTextExtentPoint32A(dc.m_hDC, text, text.GetLength(), &extent);
        // With inner from 2 to 98 and a caption 40 wide, x is 50 - 20 = 30; an enabled caption is
        // then written at 33, or at 34 while pressed.
        int x = (inner.left + inner.right) / 2 - extent.cx / 2;
        int y = (inner.top + inner.bottom) / 2 - extent.cy / 2;
        if (pressed) {
            ++x;
            ++y;
        }
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        if (HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT)) {
            dc.SelectObject(font);
        }
        if (item->itemState & ODS_DISABLED) {
            ::DrawStateA(dc.m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(LPCSTR(text)), 0, x,
                         y, extent.cx, extent.cy, DST_TEXT | DSS_DISABLED);
        } else {
            dc.TextOut(x + 3, y + 2, text);
        }
        dc.SetBkMode(oldMode);
    }
}

void CXPButton::PaintGradient(CDC& dc, const CRect& inner) const {
    // The divisors set how fast the colour falls from white; a larger one fades less. At the last
    // step, i = 63, a plain button reaches RGB(234, 234, 243), a focused one RGB(234, 234, 240),
    // and a hovered one with emphasis RGB(240, 240, 234).
    const int a = m_hover ? 4 : 3;
    const int b = m_hover ? (m_emphasised ? 3 : 5) : (m_emphasised ? 4 : 5);
    std::array<CBrush, kGradientSteps> brushes;
    for (int i = 0; i < kGradientSteps; ++i) {
        const int redGreen = 255 - i / a;
        brushes[static_cast<std::size_t>(i)].CreateSolidBrush(RGB(redGreen, redGreen, 255 - i / b));
    }
    // Down to inner.bottom itself, one line below the inner rectangle.
    const int span = inner.bottom - inner.top + 1;
    for (int y = inner.top; y <= inner.bottom; ++y) {
        // The offset stays below span, so the index stays below 63 and inside the array. For an
        // inner height of 20, span is 21 and the last line uses brush 20 * 63 / 21 = 60. An
        // inverted rectangle never enters the loop, so a zero span is not divided by.
        const int index = (y - inner.top) * (kGradientSteps - 1) / span;
        CRect line(inner.left, y, inner.right, y + 1);
        dc.FillRect(&line, &brushes[static_cast<std::size_t>(index)]);
    }
}

void CXPButton::PaintStateFrame(CDC& dc, const CRect& inner) {
    // Hover wins over focus.
    const bool focusSet = m_focused && !m_hover;
    CPen& pen1 = focusSet ? m_focusPen1 : m_hoverPen1;
    CPen& pen2 = focusSet ? m_focusPen2 : m_hoverPen2;
    CPen& pen3 = focusSet ? m_focusPen3 : m_hoverPen3;
    CPen& pen4 = focusSet ? m_focusPen4 : m_hoverPen4;

    // The current position belongs to the context, so it is kept here and put back after the four
    // edges.
    const CPoint position = dc.GetCurrentPosition();
    dc.MoveTo(inner.left, inner.bottom - 3);
    m_savedPen = dc.SelectObject(&pen1);
    dc.LineTo(inner.left, inner.top + 2);

    dc.SelectObject(&pen2);
    // The rectangle's right edge is exclusive, so right - 1 is its last column.
    dc.MoveTo(inner.right - 1, inner.bottom - 3);
    dc.LineTo(inner.right - 1, inner.top + 2);

    dc.SelectObject(&pen3);
    dc.MoveTo(inner.left + 2, inner.top);
    dc.LineTo(inner.right - 2, inner.top);

    dc.SelectObject(&pen4);
    dc.MoveTo(inner.left + 2, inner.bottom);
    dc.LineTo(inner.right - 2, inner.bottom);

    dc.SelectObject(m_savedPen);
    dc.MoveTo(position);
}
