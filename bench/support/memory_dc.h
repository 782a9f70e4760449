#pragma once

#include "platform/gdi/gdi.h"

// A memory device context with a 32-bit bitmap of its own selected, for benchmarks that draw
// off screen; everything is put back and freed when it goes.
struct MemoryDc {
    MemoryDc(int width, int height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryDc() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};
