#pragma once

// The child window that fills the hidden frame. It paints nothing.

#include "platform/afx/cwnd.h"

class CBlankView : public CWnd {
public:
    CBlankView() = default;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& create) override;
    void OnPaint() override;
    DECLARE_MESSAGE_MAP()
};
