/*
 * The constructor sets up a memory bitmap, or borrows a printer target's handles, and the
 * destructor copies the result out, so the target must outlive this object.
 */
#include "widgets/offscreen_dc.h"

COffscreenDC::COffscreenDC(CDC* target) : m_target(target), m_offscreen(!target->IsPrinting()) {
    m_target->GetClipBox(&m_area);
    if (m_offscreen) {
        CreateCompatibleDC(m_target);
        // The bitmap is sized in device pixels; drawing keeps the target's logical coordinates.
        m_target->LPtoDP(&m_area);
        m_bitmap.CreateCompatibleBitmap(m_target, m_area.Width(), m_area.Height());
        m_previousBitmap = SelectObject(&m_bitmap);
        SetMapMode(m_target->GetMapMode());
        m_target->DPtoLP(&m_area);
        // With a clip box starting at x = 40, logical 40 lands on the bitmap's first column, so
        // callers draw, and the final BitBlt reads, in the target's own coordinates.
        SetWindowOrg(m_area.left, m_area.top);
    } else {
        m_bPrinting = m_target->m_bPrinting;
        m_hDC = m_target->m_hDC;
        m_hAttribDC = m_target->m_hAttribDC;
    }
    FillSolidRect(&m_area, m_target->GetBkColor());
}

COffscreenDC::~COffscreenDC() {
    if (m_offscreen) {
        m_target->BitBlt(m_area.left, m_area.top, m_area.Width(), m_area.Height(), this,
                         m_area.left, m_area.top, SRCCOPY);
        SelectObject(m_previousBitmap);
    } else {
        // The target's contexts are the target's to release.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
    m_bitmap.DeleteObject();
}
