/*
 * Keeps a label's look in members and hands them over when the parent reflects its colour request:
 * the setters store a colour, brush or font, and CtlColor supplies them at the next paint.
 * Blinking runs on a window timer that swaps the caption between the saved text and an empty one,
 * so the window must exist before it starts. The link target is one string shared by the labels,
 * while SS_NOTIFY is set for each window.
 */
#include "widgets/link_label.h"

#include "platform/afx/cdc.h"
#include "platform/shell/shell_execute.h"
#include "platform/user/window_api.h"

#include <string>

namespace {

// The class-wide link target. Only the thread that owns the labels' windows touches it.
std::string& SharedTarget() {
    static std::string target;
    return target;
}

constexpr UINT kRepaintNow = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE;

} // namespace

BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CLinkLabel::CLinkLabel()
    : m_textColour(GetSysColor(COLOR_WINDOWTEXT)),
      m_backBrush(::CreateSolidBrush(GetSysColor(COLOR_BTNFACE))) {
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_fontDescription, &m_fontDescription);
    m_font.CreateFontIndirect(&m_fontDescription);
}

CLinkLabel::~CLinkLabel() {
    m_font.DeleteObject();
    if (m_backBrush) {
        ::DeleteObject(m_backBrush);
    }
}

CString CLinkLabel::LinkTarget() {
    return CString(SharedTarget());
}

// Setters may run before the window exists; without a handle nothing is redrawn and the stored
// values wait for the first paint.
void CLinkLabel::Repaint() {
    if (m_hWnd) {
        RedrawWindow(nullptr, nullptr, kRepaintNow);
    }
}

CLinkLabel& CLinkLabel::SetForeColor(COLORREF colour) {
    m_textColour = colour;
    Repaint();
    return *this;
}

CLinkLabel& CLinkLabel::SetBackColor(COLORREF colour) {
    // Shows from the next paint on.
    if (m_backBrush) {
        ::DeleteObject(m_backBrush);
    }
    m_backBrush = ::CreateSolidBrush(colour);
    return *this;
}

CLinkLabel& CLinkLabel::SetUnderline(BOOL underline) {
    // A GDI font cannot be altered once made, so the kept description is changed and the font
    // built again from it.
    m_fontDescription.lfUnderline = underline ? 1 : 0;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_fontDescription);
    Repaint();
    return *this;
}

CLinkLabel& CLinkLabel::Blink(BOOL start) {
    // A running blink is ended first, which puts the real text back. Otherwise Blink(TRUE) during
    // the blank phase would save an empty caption.
    if (m_blinking) {
        SetWindowText(m_savedText);
        KillTimer(kBlinkTimer);
        m_blinking = FALSE;
    }
    if (start) {
        GetWindowText(m_savedText);
        m_blankPhase = FALSE;
        m_blinking = TRUE;
        SetTimer(kBlinkTimer, kBlinkPeriodMs, nullptr);
    }
    return *this;
}

CLinkLabel& CLinkLabel::SetLinkTarget(BOOL enable, const CString& target) {
    SharedTarget() = static_cast<LPCSTR>(target);
    // Only a static with SS_NOTIFY hears the mouse; without it presses and cursor requests go
    // to the parent.
    if (enable) {
        ModifyStyle(0, SS_NOTIFY);
    } else {
        ModifyStyle(SS_NOTIFY, 0);
    }
    return *this;
}

CLinkLabel& CLinkLabel::SetHoverCursor(HCURSOR cursor) {
    m_hoverCursor = cursor;
    return *this;
}

HBRUSH CLinkLabel::CtlColor(CDC* dc, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SelectObject(&m_font);
        dc->SetTextColor(m_textColour);
        dc->SetBkMode(TRANSPARENT);
    }
    return m_backBrush;
}

void CLinkLabel::OnTimer(UINT_PTR id) {
    // The phase starts FALSE, so the first tick, about 500 ms after the start, blanks the text and
    // the second brings it back.
    m_blankPhase = !m_blankPhase;
    SetWindowText(m_blankPhase ? "" : static_cast<LPCSTR>(m_savedText));
    CStatic::OnTimer(id);
}

void CLinkLabel::OnLButtonDown(UINT flags, CPoint point) {
    // A target the desktop cannot open is let go quietly.
    const CString target = LinkTarget();
    ::ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    CStatic::OnLButtonDown(flags, point);
}

BOOL CLinkLabel::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (m_hoverCursor) {
        ::SetCursor(m_hoverCursor);
        // TRUE ends the request here; the default handling would set its own cursor.
        return TRUE;
    }
    return CStatic::OnSetCursor(window, hitTest, message);
}
