#include "platform/user/cursor_picture.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/surface_dc.h"

#include <memory>

namespace {

constexpr UINT_PTR kFirstSystemCursor = 32512;
constexpr UINT_PTR kLastSystemCursor = 32651;

std::shared_ptr<Surface> DrawnOver(HCURSOR cursor, SIZE size, std::uint32_t background) {
    auto surface = std::make_shared<Surface>(size.cx, size.cy, background);
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, nullptr);
    DrawIconEx(dc, 0, 0, cursor, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    DeleteDC(dc);
    return surface;
}

} // namespace

bool IsSystemCursor(HCURSOR cursor) {
    const auto id = reinterpret_cast<UINT_PTR>(cursor);
    return id >= kFirstSystemCursor && id <= kLastSystemCursor;
}

bool CursorExists(HCURSOR cursor) {
    return IsSystemCursor(cursor) || GetIconSize(cursor).cx > 0;
}

// Drawn over black and over white, a pixel the cursor draws is the same on both; any other
// shows black XOR c over black, where c is what the XOR mask puts there (0 leaves the screen,
// white inverts it).
bool CursorPicture(HCURSOR cursor, Surface& pixels, POINT& hotSpot) {
    if (IsSystemCursor(cursor)) {
        return false;
    }
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info)) {
        return false;
    }
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    const SIZE size = GetIconSize(cursor);
    if (size.cx <= 0 || size.cy <= 0) {
        return false;
    }
    std::shared_ptr<Surface> overBlack = DrawnOver(cursor, size, 0xFF000000u);
    std::shared_ptr<Surface> overWhite = DrawnOver(cursor, size, 0xFFFFFFFFu);
    pixels.Resize(size.cx, size.cy, kCursorClearPixel);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const std::uint32_t black = overBlack->Pixel(x, y);
            pixels.SetPixel(
                x, y, black == overWhite->Pixel(x, y) ? black | 0xFF000000u : black & 0x00FFFFFFu);
        }
    }
    hotSpot = POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    return true;
}
