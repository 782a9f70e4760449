/*
 * Copies a screen rectangle into a new bitmap by way of a temporary memory context.
 */
#include "xplook/capture_screen.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/user/paint_api.h"

HBITMAP CaptureScreenRect(const RECT& rect) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return nullptr;
    }
    HDC memory = CreateCompatibleDC(screen);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // Takes the bitmap out of the memory context before that is deleted, so the caller can select
    // or delete it freely.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
