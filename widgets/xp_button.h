#pragma once

// A flat push button in the XP look: a black rounded outline over a white-to-lilac gradient,
// an orange edge while the pointer rests on it and a blue one while it has the focus, its
// caption in the GUI font. Attaching it to a push button of a dialog is all it needs: it makes
// the button owner-drawn and paints every state from the item state it is given.

#include "platform/afx/cgdi_object.h"
#include "platform/afx/controls.h"
#include "platform/afx/message_map.h"

class CXPButton : public CButton {
    DECLARE_DYNCREATE(CXPButton)
public:
    CXPButton();
    ~CXPButton() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The look state between paints, for those who check what the button will draw.
    BOOL IsHovered() const { return m_hover; }
    BOOL IsTracking() const { return m_tracking; }

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    LRESULT OnMouseHover(WPARAM, LPARAM);
    LRESULT OnMouseLeave(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void PaintGradient(CDC& dc, const CRect& inner) const;
    void PaintStateFrame(CDC& dc, const CRect& inner);

    CPen m_outlinePen;
    CPen m_hoverPen1;
    CPen m_hoverPen3;
    CPen m_hoverPen2;
    CPen m_hoverPen4;
    CPen m_focusPen1;
    CPen m_focusPen3;
    CPen m_focusPen2;
    CPen m_focusPen4;
    CPen* m_savedPen = nullptr;
    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_focused = FALSE;
    BOOL m_emphasised = FALSE;
};
