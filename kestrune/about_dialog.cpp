/*
 * Sets up and paints the About box. Data exchange ties the control members to their dialog items,
 * OnInitDialog then styles the labels, and a paint trims the window's edge before filling the
 * surface white.
 */
#include "kestrune/about_dialog.h"

#include "kestrune/resources/kestrune_ids.h"
#include "kestrune/window_region.h"
#include "platform/afx/afx_pictures.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/afx/data_exchange.h"

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CAboutDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kRightsNotice, m_rightsNotice);
    DDX_Control(dx, kVersionLine, m_versionLine);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, kMakerName, m_makerName);
}

BOOL CAboutDialog::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the label members, so it comes before they
    // are styled.
    CDialog::OnInitDialog();
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    m_makerName.SetLinkTarget(TRUE, kMakerSite)
        .SetForeColor(RGB(0, 0, 255))
        .SetBackColor(kWhite)
        .SetUnderline(TRUE)
        .SetHoverCursor(AfxLoadCursor(IDC_POINTING_HAND));
    m_versionLine.SetBackColor(kWhite).SetForeColor(RGB(0, 127, 0)).Blink(TRUE);
    m_rightsNotice.SetBackColor(kWhite);
    return TRUE;
}

void CAboutDialog::OnPaint() {
    CutWindowEdge(*this, m_cutFor);
    CRect window;
    GetWindowRect(&window);
    CPaintDC dc(this);
    // The outer window size is at least the client size, so a fill from the client origin covers
    // the whole client area.
    dc.FillSolidRect(0, 0, window.Width(), window.Height(), RGB(255, 255, 255));
}
