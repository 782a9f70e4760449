/*
 * Decodes device-independent bitmaps, taken bare, from an icon or from a BMP file, into top-down
 * pixels with alpha in the high byte, then red, green and blue. Parsing first turns the header
 * into a DibLayout of sizes and offsets; decoding then works from that layout alone. Offsets count
 * from the start of the info header, so the file decoder cuts off its 14-byte file header and
 * rebases the pixel offset. Ranges are checked before the pixel loops, which lets those loops
 * dereference the reader's results untested. A failure returns an error and an empty image.
 */
#include "platform/picture/bmp_decoder.h"

#include "platform/picture/byte_reader.h"

#include <array>
#include <bit>

namespace {

constexpr std::uint32_t kRgb = 0;       // BI_RGB
constexpr std::uint32_t kBitfields = 3; // BI_BITFIELDS

struct DibLayout {
    int width = 0;
    int height = 0; // rows of the image, without an icon's mask rows
    bool topDown = false;
    int bitCount = 0;
    // Used at 32 bits only; the other depths have fixed layouts or go through the palette.
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha for 32 bits
    std::size_t paletteOffset = 0;
    std::size_t paletteCount = 0;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
};

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
// 4 units, so 16 bytes for 15 used.
std::size_t StrideOf(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

bool SupportedBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

ImageError ReadMasks(const ByteReader& in, std::uint32_t headerSize, std::uint32_t compression,
                     DibLayout& layout, std::size_t& afterHeader) {
    if (compression == kRgb) {
        // The fourth byte is taken as alpha for now; DecodeLayout makes the image opaque if that
        // byte turns out to be zero throughout.
        layout.masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
        return ImageError::None;
    }
    if (layout.bitCount != 32) {
        return ImageError::UnsupportedFormat;
    }
    // The three colour masks follow a 40-byte header and sit inside the longer ones; only
    // the longer headers have an alpha mask.
    auto red = in.U32(40), green = in.U32(44), blue = in.U32(48);
    if (!red || !green || !blue) {
        return ImageError::Truncated;
    }
    layout.masks = {*red, *green, *blue, 0};
    // This read needs no test: ParseLayout has already checked that the whole header is present.
    if (headerSize >= 56) {
        layout.masks[3] = *in.U32(52);
    }
    // Masks behind the header push the palette back, from byte 40 to byte 52.
    if (headerSize == 40) {
        afterHeader += 12;
    }
    return ImageError::None;
}

ImageError ParseLayout(const ByteReader& in, bool icon, DibLayout& layout) {
    auto headerSize = in.U32(0);
    if (!headerSize) {
        return ImageError::Truncated;
    }
    if (*headerSize < 40 || *headerSize > 1024) {
        return ImageError::BadHeader;
    }
    if (!in.Has(0, *headerSize)) {
        return ImageError::Truncated;
    }
    // The header is at least 40 bytes long and known to be present, so these fields, the last
    // ending at byte 36, can be dereferenced directly.
    const std::int32_t width = *in.I32(4), height = *in.I32(8);
    const std::uint16_t planes = *in.U16(12), bitCount = *in.U16(14);
    const std::uint32_t compression = *in.U32(16), coloursUsed = *in.U32(32);
    if (planes != 1 || !SupportedBitCount(bitCount)) {
        return planes != 1 ? ImageError::BadHeader : ImageError::UnsupportedFormat;
    }
    if (compression != kRgb && compression != kBitfields) {
        return ImageError::UnsupportedFormat;
    }
    // An icon's height counts its colour rows and mask rows together, so it must be positive and
    // even: 64 stands for a 32-row image.
    if (icon && (height <= 0 || height % 2 != 0)) {
        return ImageError::BadDimensions;
    }
    // A negative height means the top row is stored first. It is negated in 64 bits because the
    // lowest 32-bit value has no positive counterpart.
    const std::int64_t rows = icon ? height / 2 : (height < 0 ? -std::int64_t{height} : height);
    if (width <= 0 || rows <= 0 || width > kMaxImageSide || rows > kMaxImageSide ||
        width * rows > kMaxImagePixels) {
        return ImageError::BadDimensions;
    }
    layout.width = width;
    layout.height = static_cast<int>(rows);
    layout.topDown = !icon && height < 0;
    layout.bitCount = bitCount;
    std::size_t afterHeader = *headerSize;
    if (ImageError error = ReadMasks(in, *headerSize, compression, layout, afterHeader);
        error != ImageError::None) {
        return error;
    }
    const std::size_t fullPalette = bitCount <= 8 ? (std::size_t{1} << bitCount) : 0;
    if (bitCount <= 8 && coloursUsed > fullPalette) {
        return ImageError::BadHeader;
    }
    if (coloursUsed > 256) {
        return ImageError::BadHeader;
    }
    layout.paletteOffset = afterHeader;
    // Zero colours used means a full palette. A 4-bit image with a 40-byte header then has 16
    // entries, 64 bytes, and its pixels start at 104. At 24 and 32 bits a stored palette is not
    // used for colours, but its size still moves the pixels.
    layout.paletteCount = coloursUsed != 0 ? coloursUsed : fullPalette;
    if (!in.Has(layout.paletteOffset, layout.paletteCount * 4)) {
        return ImageError::Truncated;
    }
    layout.pixelOffset = layout.paletteOffset + layout.paletteCount * 4;
    layout.stride = StrideOf(width, bitCount);
    return ImageError::None;
}

// The channel a mask selects, widened or narrowed to eight bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
    // Returning early also keeps the shift below 32. A missing alpha mask therefore yields alpha 0
    // for the whole image, which DecodeLayout turns into opaque.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const std::uint32_t field = mask >> shift;
    const std::uint32_t part = (value >> shift) & field;
    // A ten-bit field of 512 becomes 512 * 255 / 1023 = 127. The product is taken in 64 bits
    // because a wide field times 255 can exceed 32.
    return field == 0xFF ? part : static_cast<std::uint32_t>((std::uint64_t{part} * 255) / field);
}

std::uint32_t PaletteColour(const ByteReader& in, const DibLayout& layout, std::size_t index) {
    if (index >= layout.paletteCount) {
        return 0xFF000000u; // an index past the palette shows black rather than reading on
    }
    const std::size_t at = layout.paletteOffset + index * 4;
    // Entries are stored blue, green, red and a fourth byte, which is ignored: palette colours are
    // opaque.
    return 0xFF000000u | (std::uint32_t{*in.U8(at + 2)} << 16) |
           (std::uint32_t{*in.U8(at + 1)} << 8) | *in.U8(at);
}

// `row` is the byte offset of the row's start. Below 8 bits the leftmost pixel sits in the highest
// bits: at 1 bit, x = 10 is in byte 1, shifted down by 5; at 4 bits, x = 3 is the low half of byte
// 1.
std::uint32_t PixelAt(const ByteReader& in, const DibLayout& layout, std::size_t row, int x) {
    const std::size_t ux = static_cast<std::size_t>(x);
    switch (layout.bitCount) {
    case 1:
        return PaletteColour(in, layout, (*in.U8(row + ux / 8) >> (7 - ux % 8)) & 1);
    case 4:
        return PaletteColour(in, layout, (*in.U8(row + ux / 2) >> (ux % 2 ? 0 : 4)) & 0xF);
    case 8:
        return PaletteColour(in, layout, *in.U8(row + ux));
    case 24:
        return 0xFF000000u | (std::uint32_t{*in.U8(row + ux * 3 + 2)} << 16) |
               (std::uint32_t{*in.U8(row + ux * 3 + 1)} << 8) | *in.U8(row + ux * 3);
    default: {
        const std::uint32_t v = *in.U32(row + ux * 4);
        const auto& m = layout.masks;
        return (Channel(v, m[3]) << 24) | (Channel(v, m[0]) << 16) | (Channel(v, m[1]) << 8) |
               Channel(v, m[2]);
    }
    }
}

ImageResult DecodeLayout(const ByteReader& in, const DibLayout& layout, bool icon) {
    ImageResult result;
    const std::size_t rowsBytes = layout.stride * static_cast<std::size_t>(layout.height);
    const std::size_t maskStride = StrideOf(layout.width, 1);
    const std::size_t maskBytes = icon ? maskStride * static_cast<std::size_t>(layout.height) : 0;
    // One check covers all colour rows and, for an icon, the mask behind them; PixelAt and the
    // mask loop rely on it.
    if (!in.Has(layout.pixelOffset, rowsBytes) ||
        !in.Has(layout.pixelOffset + rowsBytes, maskBytes)) {
        result.error = ImageError::Truncated;
        return result;
    }
    DecodedImage& image = result.image;
    image.width = layout.width;
    image.height = layout.height;
    image.bitCount = layout.bitCount;
    image.pixels.resize(static_cast<std::size_t>(layout.width) *
                        static_cast<std::size_t>(layout.height));
    bool anyAlpha = false;
    for (int y = 0; y < layout.height; ++y) {
        // Rows are normally stored bottom first: in a 10-row image, output row 0 comes from stored
        // row 9.
        const int stored = layout.topDown ? y : layout.height - 1 - y;
        const std::size_t row =
            layout.pixelOffset + static_cast<std::size_t>(stored) * layout.stride;
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t pixel = PixelAt(in, layout, row, x);
            anyAlpha = anyAlpha || (pixel >> 24) != 0;
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) +
                         static_cast<std::size_t>(x)] = pixel;
        }
    }
    // 32-bit images whose fourth byte is all zero carry no alpha: they are opaque.
    if (layout.bitCount == 32 && !anyAlpha) {
        for (std::uint32_t& pixel : image.pixels) {
            pixel |= 0xFF000000u;
        }
    }
    if (!icon) {
        return result;
    }
    // `anyAlpha` still describes the stored pixels, not the opaque fill above, so a 32-bit icon
    // without alpha takes its transparency from the mask, as lower depths do.
    const bool alphaImage = layout.bitCount == 32 && anyAlpha;
    image.mask.resize(image.pixels.size());
    const std::size_t maskOffset = layout.pixelOffset + rowsBytes;
    for (int y = 0; y < layout.height; ++y) {
        // The mask has one bit per pixel with its own padded stride, and is read bottom up without
        // a test because an icon is never top-down.
        const std::size_t row =
            maskOffset + static_cast<std::size_t>(layout.height - 1 - y) * maskStride;
        for (int x = 0; x < layout.width; ++x) {
            const std::size_t ux = static_cast<std::size_t>(x);
            const bool masked = ((*in.U8(row + ux / 8) >> (7 - ux % 8)) & 1) != 0;
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) + ux;
            image.mask[at] = masked ? 1 : 0;
            // The colour bits of a masked pixel are kept: with the mask they tell the drawing
            // layer whether the pixel shows the screen unchanged or inverted.
            if (masked && !alphaImage) {
                image.pixels[at] &= 0x00FFFFFFu;
            }
        }
    }
    return result;
}

ImageResult Decode(std::span<const std::uint8_t> bytes, bool icon) {
    const ByteReader in(bytes);
    DibLayout layout;
    if (ImageError error = ParseLayout(in, icon, layout); error != ImageError::None) {
        return ImageResult{error, {}};
    }
    return DecodeLayout(in, layout, icon);
}

} // namespace

const char* ImageErrorText(ImageError error) {
    switch (error) {
    case ImageError::None:
        return "no error";
    case ImageError::Truncated:
        return "the data ends early";
    case ImageError::BadSignature:
        return "not an image of this format";
    case ImageError::BadHeader:
        return "a header field is out of range";
    case ImageError::BadDimensions:
        return "the image size is invalid";
    case ImageError::UnsupportedFormat:
        return "the image variant is not supported";
    case ImageError::BadDirectory:
        return "the image directory is invalid";
    }
    return "unknown error";
}

ImageResult DecodeDib(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, false);
}

ImageResult DecodeIconDib(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, true);
}

ImageResult DecodeBmpFile(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    // Having these 14 bytes covers the signature, the subspan and the offset read at byte 10.
    if (!in.Has(0, 14)) {
        return ImageResult{ImageError::Truncated, {}};
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return ImageResult{ImageError::BadSignature, {}};
    }
    const ByteReader dib(bytes.subspan(14));
    DibLayout layout;
    if (ImageError error = ParseLayout(dib, false, layout); error != ImageError::None) {
        return ImageResult{error, {}};
    }
    // The file header says where the pixels start; it may leave a gap after the palette but
    // may not point into the headers.
    const std::uint32_t pixelOffset = *in.U32(10);
    // The first test keeps the unsigned subtraction from wrapping. With a 40-byte header and no
    // palette or masks, the smallest accepted offset is 54. One beyond the data passes here and is
    // reported as Truncated by DecodeLayout.
    if (pixelOffset < 14 || pixelOffset - 14 < layout.pixelOffset) {
        return ImageResult{ImageError::BadHeader, {}};
    }
    layout.pixelOffset = pixelOffset - 14;
    return DecodeLayout(dib, layout, false);
}
