#include "xplook/staging_dc.h"

CStagingDC::CStagingDC(CDC* target, const RECT* rect) : m_pTargetDC(target) {
    if (rect == nullptr || ::IsRectEmpty(rect)) {
        m_pTargetDC->GetClipBox(&m_rect);
    } else {
        m_rect = *rect;
    }
    CreateCompatibleDC(m_pTargetDC);
    m_bitmap.CreateCompatibleBitmap(m_pTargetDC, m_rect.right, m_rect.bottom);
    m_oldBitmap = SelectObject(m_bitmap.GetSafeHandle());
    if (m_rect.top > 0) {
        ExcludeClipRect(0, 0, m_rect.right, m_rect.top);
    }
    if (m_rect.left > 0) {
        ExcludeClipRect(0, m_rect.top, m_rect.left, m_rect.bottom);
    }
}

CStagingDC::~CStagingDC() {
    m_pTargetDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                        m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
    m_bitmap.DeleteObject();
    DeleteDC();
}
