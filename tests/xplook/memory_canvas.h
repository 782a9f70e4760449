#pragma once

// A memory device context over a 32-bit bitmap, filled white: what the scope tests draw on.

#include "platform/afx/cdc.h"

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        m_oldBitmap = dc.SelectObject(bitmap.GetSafeHandle());
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~MemoryCanvas() { dc.SelectObject(m_oldBitmap); }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    // Counts the pixels of a colour inside a rectangle.
    int Count(COLORREF colour, const RECT& area) {
        int count = 0;
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                count += dc.GetPixel(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    CDC dc;
    CBitmap bitmap;

private:
    HGDIOBJ m_oldBitmap = nullptr;
};
