#pragma once

// Makes the font selected in a device context bold (weight 700) or normal (400) for the
// scope's life, by selecting a copy of it with that weight. A font that already has the weight
// is left alone, and so is a font heavier than bold asked to be normal: only exactly 700 is
// made normal.

#include "platform/afx/cdc.h"

class CBoldFontScope {
public:
    CBoldFontScope(CDC* dc, bool bold);
    ~CBoldFontScope();
    CBoldFontScope(const CBoldFontScope&) = delete;
    CBoldFontScope& operator=(const CBoldFontScope&) = delete;

private:
    CFont m_font;
    CDC* m_pDC;
    HGDIOBJ m_oldFont = nullptr; // null when nothing was selected
};
