#pragma once

// The program's main window: made with its menu, toolbar, status bar and view, and never
// shown. It owns the tray icon and receives the icon's mouse events.

#include "platform/afx/cframe_wnd.h"
#include "platform/afx/control_bars.h"
#include "tarvello/blank_view.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCTA& create) override;
    // The view gets every command first.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    CStatusBar m_statusBar;
    CToolBar m_toolBar;
    CBlankView m_view;

protected:
    int OnCreate(CREATESTRUCTA* create) override;
    void OnSetFocus(CWnd* oldWnd) override;
    // A mouse event on the tray icon: wParam the icon's id, lParam the mouse message.
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
