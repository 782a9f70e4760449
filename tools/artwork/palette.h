#pragma once

#include "tools/artwork/canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artwork {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::vector<Rgb>;

// The sixteen colours of the classic VGA set, in their usual order, so that 4-bit images look
// as they should on any viewer.
Palette vga16();
// Black then white: the colours of a monochrome cursor's XOR image.
Palette monochrome();
// At most maxColours colours for the opaque pixels of the canvas: the exact set when it is
// small enough, else median-cut boxes averaged. Deterministic for a given canvas.
Palette reducedPalette(const Canvas& canvas, std::size_t maxColours);
std::uint8_t nearestIndex(const Palette& palette, Pixel pixel);

} // namespace artwork
