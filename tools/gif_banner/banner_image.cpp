/*
 * Blends floating-point colours and turns the result into 8-bit ones, clamping both the blend
 * weight and the channels to 0 to 1.
 */
#include "banner_image.h"

#include <algorithm>
#include <cmath>

Colour Mix(const Colour& under, const Colour& over, double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
            under.b + (over.b - under.b) * alpha};
}

Rgb ToRgb(const Colour& colour) {
    auto channel = [](double value) {
        // Rounds to nearest, so 0.5 becomes 127.5 and then 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}
