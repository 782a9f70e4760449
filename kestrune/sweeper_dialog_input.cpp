#include "kestrune/resources/kestrune_ids.h"
#include "kestrune/sweeper_dialog.h"
#include "platform/afx/cmenu.h"
#include "platform/shell/shell_execute.h"
#include "platform/user/input_api.h"

LRESULT CSweeperDialog::OnQueryDragIcon(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_hIcon);
}

void CSweeperDialog::OnSysCommand(UINT command, LPARAM lParam) {
    if ((command & 0xFFF0) == CSweepController::kSystemAboutCommand) {
        m_controller.OnAbout();
        return;
    }
    CDialog::OnSysCommand(command, lParam);
}

CRect CSweeperDialog::ControlRect(int id) const {
    CRect rect;
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

CRect CSweeperDialog::BannerRect() const {
    return ControlRect(IDC_BANNER);
}

void CSweeperDialog::OnLButtonDown(UINT flags, CPoint point) {
    if (BannerRect().PtInRect(point)) {
        // The banner opens the portal's page without showing a window of its own.
        ::ShellExecuteA(m_hWnd, "open", kPortalAddress, "", nullptr, 0);
    }
    // The label only flips the mark: the setting itself changes when the box is clicked.
    if (ControlRect(IDC_RUN_AT_STARTUP_LABEL).PtInRect(point)) {
        m_runAtStartup.SetCheck(m_runAtStartup.GetCheck() != 0 ? 0 : 1);
    }
    CDialog::OnLButtonDown(flags, point);
}

BOOL CSweeperDialog::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (m_hHandCursor && BannerRect().PtInRect(cursor)) {
        ::SetCursor(m_hHandCursor);
        return TRUE;
    }
    return CDialog::OnSetCursor(window, hitTest, message);
}

void CSweeperDialog::OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu) {
    // The command-update pass: the check marks of Start and Stop.
    CDialog::OnInitMenuPopup(popup, index, sysMenu);
}

void CSweeperDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    // Anything but a menu item goes to the default processing, which has the owner-drawn
    // control (the flat buttons) draw itself.
    CDialog::OnDrawItem(id, item);
}
