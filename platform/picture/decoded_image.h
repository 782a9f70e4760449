#pragma once

#include <cstdint>
#include <vector>

// A still image as the decoders hand it over, whatever file it came from: rows top-down,
// pixels 0xAARRGGBB with straight alpha. Transparent pixels of an icon or cursor (its AND
// mask) have alpha 0 and are also listed in the mask, which the drawing layer needs apart
// from the colours for monochrome and inverting images.
struct DecodedImage {
    int width = 0;
    int height = 0;
    int bitCount = 0; // bits per pixel of the source
    std::vector<std::uint32_t> pixels;
    // One byte a pixel, 1 where the AND mask is set; empty for images without a mask.
    std::vector<std::uint8_t> mask;
    // The hot spot of a cursor image; (0, 0) otherwise.
    int hotSpotX = 0;
    int hotSpotY = 0;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    bool Masked(int x, int y) const {
        return !mask.empty() && mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)] != 0;
    }
};

// Why an input was refused. Every decoder checks every length and offset against the bytes
// it was given before it reads them.
enum class ImageError {
    None,
    Truncated,         // the data ends before what its headers promise
    BadSignature,      // not the format asked for
    BadHeader,         // a header field has a value the format does not allow
    BadDimensions,     // zero, negative or larger than the decoders accept
    UnsupportedFormat, // a valid variant the programs' artwork never uses (compressed, 16-bit)
    BadDirectory,      // an icon or cursor directory whose entries do not fit the file
};

const char* ImageErrorText(ImageError error);

struct ImageResult {
    ImageError error = ImageError::None;
    DecodedImage image;

    bool ok() const { return error == ImageError::None; }
};

// The largest side and area the decoders accept: far beyond any icon or bitmap of the
// programs, small enough that a forged header cannot ask for gigabytes.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;
