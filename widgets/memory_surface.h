#pragma once

#include "platform/gdi/gdi.h"

// An off-screen picture: a memory context with a bitmap of its own selected into it. The
// bitmap that was selected before is put back before the context and the bitmap go.
class CMemorySurface {
public:
    CMemorySurface() = default;
    ~CMemorySurface() { Release(); }
    CMemorySurface(const CMemorySurface&) = delete;
    CMemorySurface& operator=(const CMemorySurface&) = delete;

    // A surface of cx x cy pixels like `compatible`; false, with nothing kept, when the context
    // or the bitmap cannot be made.
    bool Create(HDC compatible, int cx, int cy);
    void Release();

    bool Exists() const { return m_dc != nullptr; }
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};
