#pragma once

#include "platform/picture/decoded_image.h"

#include <cstdint>
#include <span>

// Device-independent bitmaps: 1, 4 and 8 bits with a palette, 24 bits, and 32 bits with or
// without alpha (BI_RGB, or BI_BITFIELDS with its masks). The header is BITMAPINFOHEADER or
// one of its longer successors, of which only the common fields are read. Rows are stored
// bottom-up when the height is positive and top-down when it is negative.

// A .bmp file: the 14-byte file header, then a DIB at the offset it gives.
ImageResult DecodeBmpFile(std::span<const std::uint8_t> bytes);
// A DIB without file header, as a bitmap resource holds it; the pixels follow the palette.
ImageResult DecodeDib(std::span<const std::uint8_t> bytes);
// An icon or cursor image: a DIB whose header height counts the colour rows and the rows of
// the 1-bit AND mask that follows them; always bottom-up.
ImageResult DecodeIconDib(std::span<const std::uint8_t> bytes);
