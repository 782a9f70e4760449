#include "xplook/staging_dc.h"

CStagingDC::CStagingDC(CDC* target, const RECT* rect) : m_pTargetDC(target) {
    if (rect == nullptr || ::IsRectEmpty(rect)) {
        m_pTargetDC->GetClipBox(&m_rect);
    } else {
        m_rect = *rect;
    }
    CreateCompatibleDC(m_pTargetDC);
    // The bitmap covers the rectangle alone; the window origin at its corner keeps callers in
    // the target's coordinates, and drawing outside it falls off the bitmap.
    m_bitmap.CreateCompatibleBitmap(m_pTargetDC, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(m_bitmap.GetSafeHandle());
    ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
}

CStagingDC::~CStagingDC() {
    m_pTargetDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                        m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
    m_bitmap.DeleteObject();
    DeleteDC();
}
