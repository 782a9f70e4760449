/*
 * Folds the dialog between its two heights and paints its background. A click on the details
 * button flips m_details, shows or hides the settings controls, then changes the height by
 * m_heightDelta, whose sign also picks the button's caption. The two states move in step only if
 * one ToggleHeight has run before the first click; otherwise the controls would appear while the
 * window shrinks.
 */
#include "kestrune/resources/kestrune_ids.h"
#include "kestrune/sweeper_dialog.h"
#include "kestrune/window_region.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/gdi/system_metrics.h"

namespace {

// The background: a light, slightly yellow gradient over 371 rows, then two etched
// separators above the settings and the sound test.
constexpr int kGradientRows = 371;

// Row 0 is (244, 243, 238). In row 370 the offsets truncate to -23, -27 and -53, which gives (221,
// 216, 185).
COLORREF GradientRow(int y) {
    // Integer division truncates towards zero, as the colours were chosen with.
    return RGB(244 + (-24 * y) / kGradientRows, 243 + (-28 * y) / kGradientRows,
               238 + (-54 * y) / kGradientRows);
}

void DrawEtchedLines(CDC& dc) {
    CPen grey(PS_SOLID, 1, RGB(140, 140, 140));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* previous = dc.SelectObject(&grey);
    dc.MoveTo(80, 205);
    dc.LineTo(350, 205);
    dc.MoveTo(155, 274);
    dc.LineTo(349, 274);
    dc.SelectObject(&white);
    dc.MoveTo(80, 206);
    dc.LineTo(350, 206);
    dc.MoveTo(155, 275);
    dc.LineTo(349, 275);
    // The pens are destroyed on return, so neither may still be selected into the DC by then.
    dc.SelectObject(previous);
}

} // namespace

// The sign flips before it is used: from the initial 122 the first call takes 122 pixels off the
// height and the second adds them back.
void CSweeperDialog::ToggleHeight() {
    m_heightDelta = -m_heightDelta;
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + m_heightDelta,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The region set for the old height would clip a grown window, so it is cut again for the new
    // size.
    CutWindowEdge(*this, m_cutFor);
}

void CSweeperDialog::OnToggleDetails() {
    m_details = !m_details;
    ShowDetails(m_details);
    ToggleHeight();
    SetDlgItemText(IDC_DETAILS, m_heightDelta < 0 ? "상세보기 >>" : "작게보기 <<");
}

void CSweeperDialog::ShowDetails(bool show) {
    for (int id : {IDC_SET, IDC_DEFAULTS, IDC_TEST_SOUND, IDC_STOP_TEST, IDC_FREQUENCY1,
                   IDC_FREQUENCY2, IDC_DELAY, IDC_STEP}) {
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
        }
    }
}

void CSweeperDialog::OnPaint() {
    CRect client;
    GetClientRect(&client);
    if (::IsIconic(m_hWnd)) {
        CPaintDC dc(this);
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
        const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    {
        // The inner block ends with the paint DC's destruction, so painting is finished before
        // Default gets the message.
        CPaintDC dc(this);
        for (int y = 0; y < kGradientRows; ++y) {
            dc.FillSolidRect(0, y, client.Width(), 1, GradientRow(y));
        }
        DrawEtchedLines(dc);
    }
    Default();
}
