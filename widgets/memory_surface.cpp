/*
 * Builds the context and bitmap as a pair, storing them only once both exist.
 */
#include "widgets/memory_surface.h"

bool CMemorySurface::Create(HDC compatible, int cx, int cy) {
    Release();
    HDC dc = CreateCompatibleDC(compatible);
    if (dc == nullptr) {
        return false;
    }
    // Made from the caller's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(compatible, cx, cy);
    if (bitmap == nullptr) {
        DeleteDC(dc);
        return false;
    }
    m_dc = dc;
    m_bitmap = bitmap;
    m_previous = SelectObject(m_dc, m_bitmap);
    return true;
}

void CMemorySurface::Release() {
    if (m_dc == nullptr) {
        return;
    }
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_previous = nullptr;
}
