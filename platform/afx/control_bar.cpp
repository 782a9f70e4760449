#include "platform/afx/control_bar.h"

#include "platform/afx/afx_wnd_class.h"
#include "platform/gdi/sys_colors.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

LPCSTR CControlBar::BarClass() {
    return AfxRegisterWndClass(0, nullptr,
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
}

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, DWORD controlStyle,
                            LPCSTR className) {
    if (!parent || !parent->m_hWnd) {
        return FALSE;
    }
    m_dwStyle = style & CBRS_ALL;
    // The bar's own bits stay out of the window's style; the frame sizes the bar later.
    DWORD windowStyle = (style & ~CBRS_ALL) | controlStyle | WS_CHILD;
    return CreateEx(0, className ? className : BarClass(), nullptr, windowStyle, 0, 0, 0, 0,
                    parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}
