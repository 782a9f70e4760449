#include "xplook/pen_scope.h"

CPenScope::CPenScope(CDC* dc, COLORREF colour) : m_pDC(dc) {
    m_pen.CreatePen(PS_SOLID, 1, colour);
    m_oldPen = m_pDC->SelectObject(m_pen.GetSafeHandle());
}

CPenScope::~CPenScope() {
    m_pDC->SelectObject(m_oldPen);
    // m_pen deletes the pen after this, once it is no longer selected.
}

void CPenScope::SetColor(COLORREF colour) {
    m_pDC->SelectObject(m_oldPen);
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_SOLID, 1, colour);
    m_pDC->SelectObject(m_pen.GetSafeHandle());
}
