#pragma once

// A window object over a window handle. The handle map ties each handle to the one CWnd
// attached to it (FromHandlePermanent), and gives temporary wrappers for handles nobody
// attached (FromHandle; freed by DeleteTempMap). A subclassed window's messages go through
// WindowProc: the class's message map first, then DefWindowProc, which passes the message
// to the procedure the window had before.
//
// Colour requests and WM_DRAWITEM that a parent does not answer itself are reflected to the
// CWnd of the control that sent them (OnChildNotify), so that a control class can draw itself.

#include "platform/afx/ccmdtarget.h"
#include "platform/afx/cdc.h"
#include "platform/afx/crect.h"
#include "platform/afx/cstring.h"
#include "platform/menu/owner_draw.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

class CMenu;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    static void DeleteTempMap();
    BOOL Attach(HWND window);
    HWND Detach();
    // Routes the window's messages through this object; PreSubclassWindow runs first.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCTA& create);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU menuOrId,
                          LPVOID param = nullptr);
    // Not virtual: the control classes give their own Create with their own parameters.
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}
    // The default handling of the message being handled now.
    LRESULT Default();
    // Sends the message being handled now to the child's CWnd as a reflected notification.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result);

    // Wrappers, as the programs call them.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    BOOL SetForegroundWindow();
    void BringWindowToTop();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure);
    BOOL KillTimer(UINT_PTR id);
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
    int SetWindowRgn(HRGN region, BOOL redraw);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    // Temporary wrappers (CMenu::FromHandle) of the window's system menu and menu bar.
    CMenu* GetSystemMenu(BOOL revert) const;
    CMenu* GetMenu() const;
    BOOL SetProp(LPCSTR name, HANDLE value);
    HANDLE GetProp(LPCSTR name) const;
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = 0);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(class CDataExchange* dx);

protected:
    // Default handlers that the message-map macros call.
    virtual void OnPaint() { Default(); }
    virtual void OnDestroy() { Default(); }
    virtual void OnClose() { Default(); }
    virtual void OnTimer(UINT_PTR) { Default(); }
    virtual int OnCreate(CREATESTRUCTA*) { return static_cast<int>(Default()); }
    virtual void OnLButtonDown(UINT, CPoint) { Default(); }
    virtual void OnMouseMove(UINT, CPoint) { Default(); }
    virtual BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    virtual void OnSysCommand(UINT, LPARAM) { Default(); }
    virtual BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    // Reflects the request to the control; the default colours when it does not answer.
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor);
    virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    // The command-update pass for a popup about to open, the system menu included; the menu
    // layer gives its items.
    virtual void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
    // Owner-drawn menu items (ON_WM_MEASUREITEM, ON_WM_MENUCHAR): the default answers.
    virtual void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
    virtual LRESULT OnMenuChar(UINT, UINT, CMenu*) { return Default(); }

    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    void OnNcDestroyed();
    bool m_temporary = false;
};

// The procedure of every window with a CWnd: finds the object and calls its WindowProc.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The message being handled on this thread (for Default and reflection).
const MSG* AfxGetCurrentMessage();

// How the update pass reaches a popup's items: the menu layer's menus unless another reader
// was installed (null puts the menu layer's back).
struct AfxPopupItems {
    virtual ~AfxPopupItems() = default;
    // The command ids of the popup's items in order (0 for separators and sub-popups).
    virtual std::vector<UINT> ItemIds(HMENU popup) = 0;
    virtual CCmdUI::Sink& SinkFor(HMENU popup) = 0;
};
void AfxSetPopupItems(AfxPopupItems* items);
AfxPopupItems* AfxGetPopupItems();
