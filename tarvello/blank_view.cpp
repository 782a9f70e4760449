/*
 * Sets up a plain child window with a sunken edge and the system's window colour, and answers
 * paint requests without drawing.
 */
#include "tarvello/blank_view.h"

#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/gdi/sys_colors.h"
#include "platform/picture/resource_images.h"

BEGIN_MESSAGE_MAP(CBlankView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CBlankView::PreCreateWindow(CREATESTRUCTA& create) {
    if (!CWnd::PreCreateWindow(create)) {
        return FALSE;
    }
    create.dwExStyle |= WS_EX_CLIENTEDGE;
    create.style &= ~static_cast<LONG>(WS_BORDER);
    // A system colour stands in for a brush as its index plus one, since index 0 would otherwise
    // look like no brush.
    create.lpszClass = AfxRegisterWndClass(
        CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), nullptr);
    return create.lpszClass != nullptr;
}

void CBlankView::OnPaint() {
    CPaintDC dc(this); // validates the window; there is nothing to draw
}
