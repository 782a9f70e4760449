#pragma once

#include <cstdint>
#include <vector>

// The pixels a picture is made from, as its decoder hands them over: rows top-down, opaque
// colours as 0x00RRGGBB words, and a transparency flag per pixel (1: the pixel is not drawn).
// An image without transparent pixels leaves the flags empty.
struct PictureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> transparent;

    bool IsTransparent(int x, int y) const {
        return !transparent.empty() &&
               transparent[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] != 0;
    }
    std::uint32_t Colour(int x, int y) const {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

// The largest picture the loader decodes: far beyond any picture of the programs, small
// enough that a forged header cannot ask for gigabytes.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 26;
