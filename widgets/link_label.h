#pragma once

// A label whose owner chooses its text colour, background and underline, that can blink, and
// that can be a hyperlink: a press on it opens the link target in the desktop's browser, and
// the pointer over it shows a chosen cursor. The standard static control still draws the
// text; the label answers the colour request its parent reflects to it with its font, colour
// and background brush. Blinking swaps the control's text for nothing and back.
//
// There is one link target for the whole class: the label given SetLinkTarget last decides
// what every link label opens.

#include "platform/afx/cgdi_object.h"
#include "platform/afx/controls.h"
#include "platform/afx/cstring.h"
#include "platform/afx/message_map.h"

class CLinkLabel : public CStatic {
public:
    static constexpr UINT_PTR kBlinkTimer = 1;
    static constexpr UINT kBlinkPeriodMs = 500;

    CLinkLabel();
    ~CLinkLabel() override;

    CLinkLabel& SetForeColor(COLORREF colour);
    CLinkLabel& SetBackColor(COLORREF colour);
    CLinkLabel& SetUnderline(BOOL underline);
    CLinkLabel& Blink(BOOL start);
    CLinkLabel& SetLinkTarget(BOOL enable, const CString& target);
    CLinkLabel& SetHoverCursor(HCURSOR cursor);

    static CString LinkTarget();

protected:
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

    DECLARE_MESSAGE_MAP()

private:
    void Repaint();

    COLORREF m_textColour;
    HBRUSH m_backBrush = nullptr;
    LOGFONTA m_fontDescription{};
    CFont m_font;
    CString m_savedText;
    BOOL m_blankPhase = FALSE;
    BOOL m_blinking = FALSE;
    HCURSOR m_hoverCursor = nullptr;
};
