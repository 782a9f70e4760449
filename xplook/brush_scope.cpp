/*
 * Pairs selecting a brush with putting the previous one back, so scopes on one context must end in
 * reverse order.
 */
#include "xplook/brush_scope.h"

CBrushScope::CBrushScope(CDC* dc, COLORREF colour) : m_pDC(dc) {
    HGDIOBJ brush = nullptr;
    if (colour == kHollowBrushColor) {
        brush = ::GetStockObject(NULL_BRUSH);
    } else {
        m_brush.CreateSolidBrush(colour);
        brush = m_brush.GetSafeHandle();
    }
    m_oldBrush = m_pDC->SelectObject(brush);
}

CBrushScope::~CBrushScope() {
    m_pDC->SelectObject(m_oldBrush);
}
