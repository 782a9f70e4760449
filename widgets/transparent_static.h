#pragma once

// A label that draws only its text, in its dialog's font, and never a background: whatever
// the parent painted under it (the main window's gradient) stays visible around the letters.
// It needs a parent that paints under its children, one without WS_CLIPCHILDREN.

#include "platform/afx/controls.h"
#include "platform/afx/message_map.h"

class CTransparentStatic : public CStatic {
    DECLARE_DYNAMIC(CTransparentStatic)
public:
    // The DrawText format the control's static styles ask for.
    static UINT FormatForStyle(DWORD style);

protected:
    void OnPaint() override;

    DECLARE_MESSAGE_MAP()
};
