#pragma once

// The pixels of the test cursors in fixtures/, as CursorPicture gives them. Both are 32 x 32,
// drawn in blocks whose edges fall inside bytes, so that flipped rows, a reversed bit order
// or mixed-up masks all show.

#include "platform/base/win_types.h"
#include "platform/user/cursor_picture.h"

#include <cstdint>

// four_kinds.cur: monochrome, hot spot (5, 9); every kind of pixel an AND and an XOR mask
// make: clear, black, white and inverting.
inline constexpr WORD kFourKindsCursor = 1;
inline constexpr POINT kFourKindsHotSpot{5, 9};
inline std::uint32_t FourKindsPixel(int x, int y) {
    switch ((x / 5 + 2 * (y / 7)) % 4) {
    case 0:
        return kCursorClearPixel;
    case 1:
        return 0xFF000000u;
    case 2:
        return 0xFFFFFFFFu;
    default:
        return kCursorInvertPixel;
    }
}

// alpha.cur: 32 bits with alpha, hot spot (17, 3). Four colours, alpha stepping through
// 0, 0x40, 0x7F, 0x80, 0xC0 and 0xFF; the layer's cursors draw pixels at least half opaque.
inline constexpr WORD kAlphaCursor = 2;
inline constexpr POINT kAlphaHotSpot{17, 3};
inline std::uint32_t AlphaPixel(int x, int y) {
    constexpr std::uint32_t kColours[] = {0xC83C28u, 0x2850C8u, 0x30A040u, 0xF0E0D0u};
    constexpr std::uint32_t kAlphas[] = {0x00u, 0x40u, 0x7Fu, 0x80u, 0xC0u, 0xFFu};
    const bool drawn = kAlphas[(x + 2 * y) % 6] >= 0x80u;
    return drawn ? 0xFF000000u | kColours[(x / 5 + y / 7) % 4] : kCursorClearPixel;
}
