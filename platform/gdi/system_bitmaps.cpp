/*
 * Draws the one supported system bitmap, the menu check mark, from a text pattern into a new
 * surface on each call, and wraps that surface as a bitmap.
 */
#include "platform/gdi/system_bitmaps.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/gdi/bitmap_util.h"

#include <array>

namespace {

// The menu check mark: a 7 x 7 tick in the middle of a 13 x 13 cell.
constexpr std::array<const char*, 7> kCheck = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

} // namespace

HBITMAP CreateSystemBitmap(int id) {
    if (id != OBM_CHECK) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto surface = std::make_shared<Surface>(13, 13, kMonoWhite);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            if (kCheck[static_cast<std::size_t>(y)][x] == '#') {
                // The offset of 3 centres the tick: (13 - 7) / 2 = 3, so it covers pixels 3 to 9
                // each way.
                surface->SetPixel(3 + x, 3 + y, kMonoBlack);
            }
        }
    }
    return NewBitmapFromSurface(std::move(surface), 1);
}
