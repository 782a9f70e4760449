#pragma once

// A top-level window that owns a menu, accelerators, control bars along its sides and one
// pane (the child with id AFX_IDW_PANE_FIRST) filling the rest of its client area. LoadFrame
// makes it from one resource id: the menu, the accelerator table, the icon of its class and
// its title string all carry that id. Commands go to the frame's own map and then to the
// application.
//
// A frame deletes itself when its window goes (and so when its creation fails): make frames
// with new, and do not use the object after a failed LoadFrame or Create.

#include "platform/afx/control_bar.h"
#include "platform/afx/cwnd.h"

#include <vector>

// The frame's title is its title string (plus a document's name, where there is one).
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

struct CCreateContext;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    static const CRect rectDefault;

    // FALSE when the window could not be made (the object is gone then).
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);

    BOOL PreCreateWindow(CREATESTRUCTA& create) override;
    // The frame's own map, then the application's.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    // The sides bars may be docked on (CBRS_ALIGN_*).
    void EnableDocking(DWORD dockStyle);
    // Docks the bar on the first side (top, bottom, left, right) that both the bar and the
    // frame allow, and lays the frame out again.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    // The frame's control bars, in the order of its child windows.
    std::vector<CControlBar*> GetControlBars() const;
    // Places the bars along their sides and the pane in what is left.
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;

protected:
    int OnCreate(CREATESTRUCTA* create) override;
    void OnDestroy() override;
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnSize(UINT type, int cx, int cy);
    void PostNcDestroy() override;

    CString m_strTitle;
    DWORD m_dwDockStyle = 0;

    DECLARE_MESSAGE_MAP()

private:
    // The class LoadFrame makes the window of: the frame's icon when the resources have one.
    static LPCSTR IconWndClass(UINT resourceId);
    void ReleaseResources();
    // The status bar's first pane says the program is idle (the program's idle string).
    void ShowIdleMessage();
};
