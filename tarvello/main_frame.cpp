/*
 * Builds the view and the bars while the frame itself is being created, and passes on what arrives
 * later: focus and commands to the view, clicks on the tray icon to the application object. A step
 * that fails in OnCreate returns -1, which makes the creation of the whole frame fail.
 */
#include "tarvello/main_frame.h"

#include "tarvello/resident_app.h"
#include "tarvello/resources/tarvello_ids.h"
#include "tarvello/tray_callback_message.h"

namespace {

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

} // namespace

IMPLEMENT_DYNAMIC(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_REGISTERED_MESSAGE(WM_TRAY_CALLBACK, OnTrayNotify)
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& create) {
    if (!CFrameWnd::PreCreateWindow(create)) {
        return FALSE;
    }
    create.dwExStyle &= ~WS_EX_CLIENTEDGE;
    create.lpszClass = AfxRegisterWndClass(0);
    return create.lpszClass != nullptr;
}

int CMainFrame::OnCreate(CREATESTRUCTA* create) {
    if (CFrameWnd::OnCreate(create) == -1) {
        return -1;
    }
    // The empty rectangle is only a start: the frame's layout gives the pane with the id
    // AFX_IDW_PANE_FIRST the space that the bars leave.
    if (!m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                       AFX_IDW_PANE_FIRST, nullptr)) {
        return -1;
    }
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                            CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_toolBar.LoadToolBar(IDR_MAINFRAME)) {
        return -1;
    }
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kIndicators, sizeof kIndicators / sizeof kIndicators[0])) {
        return -1;
    }
    // Both the bar and the frame must allow docking before the bar can be docked.
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar);
    return 0;
}

void CMainFrame::OnSetFocus(CWnd*) {
    m_view.SetFocus();
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (m_view.OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    // What the view leaves goes on to the frame and then the application, whose message map
    // handles ID_APP_ABOUT.
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam) {
    // Straight to the About box, not through command routing; the box is modal, so this
    // returns when it closes.
    if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) {
        // The cast is unchecked and relies on the application object being a CResidentApp.
        static_cast<CResidentApp*>(AfxGetApp())->OnShowAbout();
    }
    return 0;
}
