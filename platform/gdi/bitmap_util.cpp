/*
 * Wraps surfaces in bitmap objects and registers them in the object table to get handles;
 * NewBitmap allocates the surface, then goes through NewBitmapFromSurface.
 */
#include "platform/gdi/bitmap_util.h"

#include "platform/gdi/dc_registry.h"

HBITMAP NewBitmapFromSurface(std::shared_ptr<Surface> surface, int bitsPixel) {
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->m_surface = std::move(surface);
    bitmap->m_bitsPixel = bitsPixel;
    return HandleCast<HBITMAP>(InsertObject(std::move(bitmap)));
}

HBITMAP NewBitmap(int width, int height, int bitsPixel) {
    return NewBitmapFromSurface(std::make_shared<Surface>(width, height, kMonoBlack), bitsPixel);
}

// One 1x1 monochrome bitmap marked as stock, made on the first call; the lock keeps two first
// callers from each inserting one.
HGDIOBJ DefaultBitmap() {
    DrawingLock lock(DrawingMutex());
    static HANDLE handle = nullptr;
    if (!handle) {
        auto bitmap = std::make_shared<BitmapObject>();
        bitmap->m_surface = std::make_shared<Surface>(1, 1, kMonoBlack);
        bitmap->m_bitsPixel = 1;
        bitmap->m_stock = true;
        handle = InsertObject(std::move(bitmap));
    }
    return HandleCast<HGDIOBJ>(handle);
}
