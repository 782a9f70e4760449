#pragma once

// A bar that a frame lays out along one of its sides: a child window of the frame with its
// own style bits (CBRS_*) saying where it goes and where it may be docked. The frame asks each
// bar for its size along the side it sits on (CalcFixedLayout) and gives the rest of its
// client area to its pane.

#include "platform/afx/control_bar_styles.h"
#include "platform/afx/cwnd.h"

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style & CBRS_ALL; }
    // The sides this bar may be docked on (CBRS_ALIGN_*).
    void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    // The bar's size when laid out along a side: the full `stretch` length is the frame's,
    // the other dimension the bar's own.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) = 0;

protected:
    CControlBar() = default;
    // Makes the bar's window: `style` holds window bits and bar bits together; the control
    // style joins the window's. The window is of `className`, or of BarClass when it is null.
    BOOL CreateBar(CWnd* parent, DWORD style, UINT id, DWORD controlStyle = 0,
                   LPCSTR className = nullptr);
    // The window class every bar is made of.
    static LPCSTR BarClass();

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CRect m_borders{0, 0, 0, 0};
};
