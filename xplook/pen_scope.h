#pragma once

// Selects a solid one-pixel pen of a colour into a device context for the scope's life.

#include "platform/afx/cdc.h"

class CPenScope {
public:
    CPenScope(CDC* dc, COLORREF colour);
    ~CPenScope();
    CPenScope(const CPenScope&) = delete;
    CPenScope& operator=(const CPenScope&) = delete;

    // Changes the colour; the pen put back at the end is still the one from before the scope.
    void SetColor(COLORREF colour);

private:
    CPen m_pen;
    CDC* m_pDC;
    HGDIOBJ m_oldPen = nullptr;
};
