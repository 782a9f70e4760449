#pragma once

#include "tools/artwork/canvas.h"
#include "tools/artwork/palette.h"

#include <cstdint>
#include <string>
#include <vector>

// Encoders for the three file formats of the artwork: BMP files (bottom-up
// BITMAPINFOHEADER images), icon files and cursor files (their images carry an AND mask
// after the colour bits; pixels less than half opaque are transparent there).
namespace artwork {

using Bytes = std::vector<std::uint8_t>;

struct IconImage {
    const Canvas* canvas;
    int bitCount;    // 1, 4, 8 or 32
    Palette palette; // unused for 32 bits
};

// An opaque image: 4 or 8 bits with the palette, or 24 bits without.
Bytes bmpFile(const Canvas& canvas, int bitCount, const Palette& palette);
Bytes icoFile(const std::vector<IconImage>& images);
Bytes curFile(const IconImage& image, int hotX, int hotY);
// Writes the bytes; exits the generator with a message on failure.
void writeFile(const std::string& path, const Bytes& bytes);

} // namespace artwork
