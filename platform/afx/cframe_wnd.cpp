/*
 * Builds a frame window from resources that share one id and shares out its client area among
 * control bars and a central pane. LoadFrame reads the title, creates the window with its icon
 * class and menu, then loads accelerators and does the first layout. RecalcLayout runs again on a
 * size change or a docking change, cutting a strip for each visible docked bar and giving the pane
 * what is left. The frame owns its menu and accelerator table, and deletes itself when its window
 * is gone, so it must be allocated with new.
 */
#include "platform/afx/cframe_wnd.h"

#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cstatus_bar.h"
#include "platform/afx/cwinapp.h"
#include "platform/base/accelerators.h"
#include "platform/base/resource.h"
#include "platform/menu/menu_api.h"
#include "platform/picture/resource_images.h"
#include "platform/user/position_api.h"

#include <algorithm>

// Create recognises this by its left edge alone; the zeros on the right and bottom are not used as
// a size.
const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_SIZE()
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() {
    ReleaseResources();
}

void CFrameWnd::ReleaseResources() {
    // Windows destroys the menu attached to a window along with it, so the handle may already be
    // dead by the time the destructor runs; IsMenu prevents a second destroy.
    if (m_hMenuDefault && IsMenu(m_hMenuDefault)) {
        DestroyMenu(m_hMenuDefault);
    }
    m_hMenuDefault = nullptr;
    // An accelerator table belongs to no window, so it is freed here without such a test.
    if (m_hAccelTable) {
        DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
}

LPCSTR CFrameWnd::IconWndClass(UINT resourceId) {
    HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId));
    if (!icon) {
        return nullptr; // PreCreateWindow gives the plain frame class
    }
    // Windows takes a system colour as a brush when 1 is added to its index, so that index 0 is
    // not mistaken for no brush: COLOR_WINDOW is 5 and is passed as 6.
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)),
                               icon);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = resourceId;
    // The title string may hold further parts after a newline; the title is the first.
    char title[256] = {};
    if (LoadStringA(AfxGetResourceHandle(), resourceId, title, sizeof title) > 0) {
        CString text(title);
        int newline = text.Find('\n');
        // For example "Editor\nDocument" gives the title "Editor"; a string without a newline is
        // used whole.
        m_strTitle = newline < 0 ? text : text.Left(newline);
    }
    // On failure the object no longer exists, so no member may be touched after this returns
    // FALSE. A missing menu counts as a failure, while a missing title or accelerator table does
    // not.
    if (!Create(IconWndClass(resourceId), m_strTitle, style, rectDefault, parent,
                MAKEINTRESOURCEA(resourceId), 0, context)) {
        return FALSE; // the frame has deleted itself with its window
    }
    m_hAccelTable = LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId));
    OnUpdateFrameTitle(TRUE);
    ShowIdleMessage();
    // Comes after creation so that bars and a pane made while the window was being created get
    // their places.
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                       CWnd* parent, LPCSTR menuName, DWORD exStyle, CCreateContext* context) {
    HMENU menu = nullptr;
    if (menuName) {
        menu = LoadMenuA(AfxGetResourceHandle(), menuName);
        if (!menu) {
            PostNcDestroy(); // as a window refused in creation would
            return FALSE;
        }
    }
    // Kept before the window exists: a frame refused during creation deletes itself and
    // releases it.
    m_hMenuDefault = menu;
    // With CW_USEDEFAULT as the left edge the subtraction must be skipped: that value is the
    // lowest int, and 0 minus it would overflow. An ordinary rectangle from 10 to 110 gives a
    // width of 100.
    int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, width, height,
                    parent ? parent->m_hWnd : nullptr, menu, context);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& create) {
    // Also covers a null name from IconWndClass, so a resource without an icon still gets a frame
    // class.
    if (!create.lpszClass) {
        create.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    }
    if (create.style & FWS_ADDTOTITLE) {
        create.style |= static_cast<LONG>(FWS_PREFIXTITLE);
    }
    create.dwExStyle |= WS_EX_CLIENTEDGE;
    return create.lpszClass != nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // The frame's own message map has first refusal; the application sees just what it left
    // unhandled.
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}

int CFrameWnd::OnCreate(CREATESTRUCTA* create) {
    return CWnd::OnCreate(create);
}

void CFrameWnd::OnDestroy() {
    // The main window going away ends the program's message loop.
    CWinApp* app = AfxGetApp();
    // Other frames can close without ending the program.
    if (app && app->m_pMainWnd == this) {
        PostQuitMessage(0);
    }
    Default();
}

void CFrameWnd::PostNcDestroy() {
    // Called once the window is gone, and also by Create when the menu is missing. Callers must
    // not use the pointer afterwards.
    delete this;
}

void CFrameWnd::OnSetFocus(CWnd*) {
    // The pane takes the keyboard when there is one.
    HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
    if (pane) {
        ::SetFocus(pane);
        return;
    }
    Default();
}

void CFrameWnd::OnSize(UINT, int, int) {
    // Default handling comes first, then the children are placed in the new client area.
    Default();
    RecalcLayout();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        SetWindowText(m_strTitle);
    }
}

void CFrameWnd::ShowIdleMessage() {
    CWnd* bar = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR)));
    char idle[128] = {};
    // The id alone does not prove the type, so the class is checked before the cast. Without a
    // status bar or a message string nothing happens.
    if (bar && bar->IsKindOf(RUNTIME_CLASS(CStatusBar)) &&
        LoadStringA(AfxGetResourceHandle(), AFX_IDS_IDLEMESSAGE, idle, sizeof idle) > 0) {
        static_cast<CStatusBar*>(bar)->SetPaneText(0, idle);
    }
}

void CFrameWnd::EnableDocking(DWORD dockStyle) {
    // Limits which sides the frame offers; a bar can dock just where this and its own dock style
    // agree, so call it before DockControlBar.
    m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT, LPCRECT) {
    if (!bar || !bar->m_hWnd) {
        return;
    }
    DWORD allowed = bar->GetDockStyle() & m_dwDockStyle;
    DWORD side = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    // The bar stays where it is when that side is allowed; else it goes to the first one.
    if (!(side & allowed)) {
        // Candidates are tried in this order: a bar now on the left that allows top and bottom, in
        // a frame that allows every side, goes to the top.
        for (DWORD candidate :
             {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
            if (allowed & candidate) {
                side = candidate;
                break;
            }
        }
    }
    if (side & allowed) {
        // Replaces the alignment bits and keeps the other style bits. If bar and frame share no
        // side, the style stays unchanged.
        bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (side & allowed));
    }
    RecalcLayout();
}

// Lists the bars in the z-order of the child windows, hidden ones included, and is empty before
// the window exists.
std::vector<CControlBar*> CFrameWnd::GetControlBars() const {
    std::vector<CControlBar*> bars;
    if (!m_hWnd) {
        return bars;
    }
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* object = FromHandlePermanent(child);
        if (object && object->IsKindOf(RUNTIME_CLASS(CControlBar))) {
            bars.push_back(static_cast<CControlBar*>(object));
        }
    }
    return bars;
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd) {
        return;
    }
    // The area not yet taken. In a client 300 high, a top bar of 30 and a bottom bar of 20 leave
    // 30 to 280 for the pane. Bars are served in z-order, so an earlier one gets the full edge and
    // a later one fits beside it.
    CRect rest;
    GetClientRect(rest);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* object = FromHandlePermanent(child);
        // Hidden bars take no space, so a layout is needed after one is shown or hidden.
        if (!object || !object->IsKindOf(RUNTIME_CLASS(CControlBar)) ||
            !(object->GetStyle() & WS_VISIBLE)) {
            continue;
        }
        auto* bar = static_cast<CControlBar*>(object);
        DWORD side = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        bool horizontal = (side & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        CSize size = bar->CalcFixedLayout(TRUE, horizontal);
        CRect place = rest;
        if (side & CBRS_ALIGN_TOP) {
            // One assignment sets both the bar's lower edge and the new top of the rest. The min
            // keeps the rest from turning inside out: a bar 40 high with 25 left gets 25, and the
            // rest becomes empty. The other sides are limited likewise.
            place.bottom = rest.top = std::min(rest.bottom, rest.top + size.cy);
        } else if (side & CBRS_ALIGN_BOTTOM) {
            place.top = rest.bottom = std::max(rest.top, rest.bottom - size.cy);
        } else if (side & CBRS_ALIGN_LEFT) {
            place.right = rest.left = std::min(rest.right, rest.left + size.cx);
        } else if (side & CBRS_ALIGN_RIGHT) {
            place.left = rest.right = std::max(rest.left, rest.right - size.cx);
        } else {
            continue; // floating: not the frame's to place
        }
        bar->MoveWindow(place);
    }
    // Placed last, since its rectangle is known once the bars have taken theirs.
    if (HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST))) {
        ::MoveWindow(pane, rest.left, rest.top, rest.Width(), rest.Height(), TRUE);
    }
}
