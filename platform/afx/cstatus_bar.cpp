/*
 * Measures, places and draws a row of text panes in a bar. SetIndicators builds the pane list and
 * fixes each width from the pane's text, after which SetPaneText changes just what is shown.
 * GetItemRect works out the places anew from the client area, so a resized bar has no stored
 * positions to update, and OnPaint draws at those places. Measuring and painting both use BarFont,
 * which keeps the widths and the drawn text in agreement.
 */
#include "platform/afx/cstatus_bar.h"

#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/base/resource.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/sys_colors.h"

namespace {

// Room around a pane's text, the gap between panes, and the bar's edge above them.
constexpr int kPaneMargin = 3;
constexpr int kPaneGap = 2;
constexpr int kTopEdge = 2;

// A stock font belongs to the system, so nothing here deletes it.
HGDIOBJ BarFont() {
    return GetStockObject(DEFAULT_GUI_FONT);
}

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

LPCSTR AfxStandardIndicatorText(UINT id) {
    switch (id) {
    case ID_INDICATOR_EXT:
        return "EXT";
    case ID_INDICATOR_CAPS:
        return "CAP";
    case ID_INDICATOR_NUM:
        return "NUM";
    case ID_INDICATOR_SCRL:
        return "SCRL";
    case ID_INDICATOR_OVR:
        return "OVR";
    case ID_INDICATOR_REC:
        return "REC";
    default:
        return nullptr;
    }
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateBar(parent, style, id);
}

// The const_cast is there because the DC takes a non-const window; measuring changes nothing in
// the bar.
int CStatusBar::TextWidth(LPCSTR text) const {
    CClientDC dc(const_cast<CStatusBar*>(this));
    HGDIOBJ previous = dc.SelectObject(BarFont());
    int width = dc.GetTextExtent(text).cx;
    // The DC gets its own font back before it is released.
    dc.SelectObject(previous);
    return width;
}

int CStatusBar::TextHeight() const {
    CClientDC dc(const_cast<CStatusBar*>(this));
    HGDIOBJ previous = dc.SelectObject(BarFont());
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(previous);
    return static_cast<int>(metrics.tmHeight);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    // The window must exist, since measuring text opens a DC on it. A count of 0 is valid and
    // clears the panes.
    if (!m_hWnd || count < 0 || (count > 0 && !ids)) {
        return FALSE;
    }
    // Built aside and moved into m_panes at the end, so a return halfway has changed nothing.
    std::vector<Pane> panes;
    for (int i = 0; i < count; ++i) {
        Pane pane{ids[i], SBPS_NORMAL, 0, CString()};
        if (pane.id == ID_SEPARATOR) {
            pane.style = SBPS_STRETCH | SBPS_NOBORDERS;
        } else {
            char text[128] = {};
            LPCSTR standard = AfxStandardIndicatorText(pane.id);
            // The program's own string wins over the standard text. The buffer holds 127 bytes and
            // the NUL; a longer string is cut.
            if (LoadStringA(AfxGetResourceHandle(), pane.id, text, sizeof text) > 0) {
                pane.text = text;
            } else if (standard) {
                pane.text = standard;
            } else {
                return FALSE;
            }
        }
        // Measured before the text is emptied below, because the pane must have room for its
        // indicator once that appears.
        pane.width = TextWidth(pane.text);
        panes.push_back(pane);
    }
    // Indicators start out showing nothing: their state is filled in as it changes.
    for (Pane& pane : panes) {
        if (pane.id != ID_SEPARATOR) {
            pane.text.Empty();
        }
    }
    m_panes = std::move(panes);
    Invalidate();
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

// Returns the first match, so with several separators ID_SEPARATOR finds the leftmost.
int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[static_cast<std::size_t>(i)].id == id) {
            return i;
        }
    }
    return -1;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    if (index < 0 || index >= GetCount()) {
        id = 0;
        style = 0;
        width = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<std::size_t>(index)];
    id = pane.id;
    style = pane.style;
    width = pane.width;
}

CString CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].text
                                            : CString();
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    if (index < 0 || index >= GetCount()) {
        return FALSE;
    }
    // The width stays as SetIndicators measured it, so new text does not shift the neighbouring
    // panes.
    m_panes[static_cast<std::size_t>(index)].text = text;
    if (update && m_hWnd) {
        Invalidate();
    }
    return TRUE;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
    if (!rect) {
        return;
    }
    *rect = RECT{0, 0, 0, 0};
    if (index < 0 || index >= GetCount()) {
        return;
    }
    CRect client;
    GetClientRect(client);
    // Fixed panes from the right edge leftwards; the stretching pane takes what remains.
    int right = client.right;
    int top = client.top + kTopEdge;
    int bottom = client.bottom;
    std::vector<RECT> places(m_panes.size());
    int stretch = -1;
    // With a client width of 300 and panes stretch, 30 and 20, the last takes 20 + 6 = 26 and lies
    // at 274 to 300. The gap moves the edge to 272, the middle pane takes 236 to 272, and the
    // stretching one gets 0 to 234.
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Pane& pane = m_panes[static_cast<std::size_t>(i)];
        if (pane.style & SBPS_STRETCH) {
            // Going leftwards, the first stretching pane met is the rightmost, and it wins; a
            // further one keeps an empty rectangle.
            stretch = stretch < 0 ? i : stretch;
            continue;
        }
        int width = pane.width + 2 * kPaneMargin;
        places[static_cast<std::size_t>(i)] = RECT{right - width, top, right, bottom};
        right -= width + kPaneGap;
    }
    if (stretch >= 0) {
        // When the fixed panes need more than the bar has, the stretching pane gets zero width
        // rather than a negative one.
        places[static_cast<std::size_t>(stretch)] =
            RECT{client.left, top, right > client.left ? right : client.left, bottom};
    }
    *rect = places[static_cast<std::size_t>(index)];
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    int thickness = TextHeight() + 2 * kPaneMargin + kTopEdge;
    int length = 0;
    for (const Pane& pane : m_panes) {
        // Counts the same margins and gap as GetItemRect: a text width of 30 takes 30 + 6 + 2 =
        // 38.
        length += pane.width + 2 * kPaneMargin + kPaneGap;
    }
    if (horizontal) {
        // With stretch, the sum of the panes gives way to a length beyond that of usual windows.
        // Thickness is unaffected: a text height of 13 gives 13 + 6 + 2 = 21.
        return CSize(stretch ? 32767 : length, thickness);
    }
    return CSize(thickness, stretch ? 32767 : length);
}

void CStatusBar::OnPaint() {
    CPaintDC dc(this);
    HGDIOBJ previous = dc.SelectObject(BarFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& pane = m_panes[static_cast<std::size_t>(i)];
        CRect place;
        GetItemRect(i, place);
        if (!(pane.style & SBPS_NOBORDERS)) {
            // Sunken: shadow above and left, light below and right.
            COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
            COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
            dc.FillSolidRect(place.left, place.top, place.Width(), 1, shadow);
            dc.FillSolidRect(place.left, place.top, 1, place.Height(), shadow);
            dc.FillSolidRect(place.left, place.bottom - 1, place.Width(), 1, light);
            dc.FillSolidRect(place.right - 1, place.top, 1, place.Height(), light);
        }
        CRect text = place;
        text.DeflateRect(kPaneMargin, 0);
        dc.DrawText(pane.text, pane.text.GetLength(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(previous);
}
