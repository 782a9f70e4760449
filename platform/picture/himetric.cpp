/*
 * Converts between pixels and HIMETRIC by scaling with the ratio 2540 to 96 in 64-bit arithmetic,
 * so the product cannot overflow before the division.
 */
#include "platform/picture/himetric.h"

#include <cstdint>

namespace {

constexpr std::int64_t kHimetricPerInch = 2540;
constexpr std::int64_t kPixelsPerInch = 96;

// value * numerator / denominator, rounded to nearest with halves away from zero.
LONG ScaleRounded(LONG value, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    // Division truncates towards zero, so negatives are mirrored: 1 pixel gives (2540 + 48) / 96 =
    // 26, and -1 gives -26.
    const std::int64_t rounded =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<LONG>(rounded);
}

} // namespace

LONG HimetricFromPixels(LONG pixels) {
    return ScaleRounded(pixels, kHimetricPerInch, kPixelsPerInch);
}

LONG PixelsFromHimetric(LONG himetric) {
    return ScaleRounded(himetric, kPixelsPerInch, kHimetricPerInch);
}
