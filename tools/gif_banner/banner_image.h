#pragma once

#include <cstdint>
#include <vector>

// A colour with channels from 0 to 1, for drawing with coverage.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

Colour Mix(const Colour& under, const Colour& over, double alpha);

// An 8-bit colour as it goes into the palette.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint32_t Key() const { return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b; }
    bool operator==(const Rgb&) const = default;
};

Rgb ToRgb(const Colour& colour);

// A picture of width x height 8-bit pixels, row by row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
