/*
 * Puts a reweighted copy of the context's current font in place on construction and the old font
 * back on destruction.
 */
#include "xplook/bold_font_scope.h"

CBoldFontScope::CBoldFontScope(CDC* dc, bool bold) : m_pDC(dc) {
    LOGFONTA logFont{};
    ::GetObjectA(::GetCurrentObject(m_pDC->m_hAttribDC, OBJ_FONT),
                 static_cast<int>(sizeof(logFont)), &logFont);
    const bool change = bold ? logFont.lfWeight != FW_BOLD : logFont.lfWeight == FW_BOLD;
    if (!change) {
        return;
    }
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    m_font.CreateFontIndirect(&logFont);
    m_oldFont = m_pDC->SelectObject(m_font.GetSafeHandle());
}

CBoldFontScope::~CBoldFontScope() {
    // The body runs before m_font's destructor, so the copy is deselected before its deletion.
    if (m_oldFont != nullptr) {
        m_pDC->SelectObject(m_oldFont);
    }
}
