/*
 * Converts colours between RGB and a packed hue, lightness and saturation form, and shades them in
 * that form. ShadeColor runs the whole path: ColorToHls splits the colour, AdjustPercent moves two
 * of the three bytes, and HlsToColor rebuilds the channels with three calls to HueToChannel.
 */
#include "xplook/hls_color.h"

namespace {

// The single-precision constants the arithmetic multiplies by, widened to double where the
// product is formed.
constexpr double kOver510 = static_cast<double>(0.0019607844f);
constexpr double kOver360 = static_cast<double>(0.0027777778f);
constexpr double kOver255 = static_cast<double>(0.003921569f);
constexpr double kOver60 = static_cast<double>(0.016666668f);

} // namespace

HLSCOLOR ColorToHls(COLORREF colour) {
    const int red = GetRValue(colour);
    const int green = GetGValue(colour);
    const int blue = GetBValue(colour);
    const int maximum = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
    const int minimum = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
    const int sum = maximum + minimum;
    const int difference = maximum - minimum;
    const float lightness = static_cast<float>(sum * kOver510);
    float saturation = 0.0f;
    double hue = 0.0;
    // A grey has no difference to divide by, so it skips this block and keeps hue 0 and saturation
    // 0.
    if (maximum != minimum) {
        // Each divisor is the largest difference possible at that lightness, which keeps
        // saturation within 0..1. RGB(212,208,200) has sum 412 and difference 12, giving 12 / 98 =
        // 0.122.
        saturation =
            static_cast<float>(lightness > 0.5 ? static_cast<double>(difference) / (510 - sum)
                                               : static_cast<double>(difference) / sum);
        const float redDistance =
            static_cast<float>(static_cast<double>(maximum - red) / difference);
        const float greenDistance =
            static_cast<float>(static_cast<double>(maximum - green) / difference);
        const float blueDistance =
            static_cast<float>(static_cast<double>(maximum - blue) / difference);
        // Later tests replace earlier ones: on a tie for the maximum, blue wins over green and
        // green over red.
        if (red == maximum) {
            // The 6 is a full turn, added so that the hue cannot go negative. RGB(212,208,200)
            // gives (1 + 6 - 0.333) * 60 = 400, which wraps to 40 degrees below.
            hue = (static_cast<double>(blueDistance) + 6 - greenDistance) * 60;
        }
        if (green == maximum) {
            hue = (static_cast<double>(redDistance) + 2 - blueDistance) * 60;
        }
        if (blue == maximum) {
            hue = (static_cast<double>(greenDistance) + 4 - redDistance) * 60;
        }
        if (hue > 360) {
            hue -= 360; // exactly 360 stays 360
        }
    }
    const auto saturationByte = static_cast<BYTE>(static_cast<int>(saturation * 255.0));
    const auto lightnessByte = static_cast<BYTE>(static_cast<int>(lightness * 255.0));
    const auto hueByte = static_cast<BYTE>(static_cast<int>(hue * 255 * kOver360));
    return MakeHls(hueByte, lightnessByte, saturationByte);
}

// Follows a ramp round the hue circle: up from m1 to m2 over 0..60, level to 180, down again to
// 240, then m1. A single wrap is enough because HlsToColor passes about -120 to 480.
BYTE HueToChannel(float m1, float m2, float hue) {
    if (hue > 360) {
        hue -= 360;
    } else if (hue < 0) {
        hue += 360;
    }
    double value = m1;
    if (hue < 60) {
        value = m1 + ((static_cast<double>(m2) - m1) * hue) * kOver60;
    } else if (hue < 180) {
        value = m2;
    } else if (hue < 240) {
        value = m1 + ((static_cast<double>(m2) - m1) * (240.0 - hue)) * kOver60;
    }
    return static_cast<BYTE>(static_cast<int>(value * 255));
}

COLORREF HlsToColor(HLSCOLOR hls) {
    const float hue = static_cast<float>(HlsHue(hls) * 360 * kOver255);
    const float lightness = static_cast<float>(HlsLightness(hls) * kOver255);
    const float saturation = static_cast<float>(HlsSaturation(hls) * kOver255);
    if (saturation == 0.0f) {
        const BYTE grey = HlsLightness(hls);
        return RGB(grey, grey, grey);
    }
    const double l = lightness;
    const double s = saturation;
    // m2 is the largest channel and m1 the smallest, lightness being their average. The two forms
    // undo the two saturation divisors in ColorToHls.
    const float m2 = static_cast<float>(lightness > 0.5 ? l + s - l * s : l * (1 + s));
    const float m1 = static_cast<float>(2 * l - m2);
    const float above = static_cast<float>(static_cast<double>(hue) + 120);
    const float below = static_cast<float>(static_cast<double>(hue) - 120);
    return RGB(HueToChannel(m1, m2, above), HueToChannel(m1, m2, hue), HueToChannel(m1, m2, below));
}

// Positive steps take a share of the room left: 200 at 20 gives 200 + 55 * 20 / 100 = 211.
// Negative ones scale the value: 200 at -25 gives 200 * 75 / 100 = 150.
BYTE AdjustPercent(BYTE value, int percent) {
    if (percent > 0) {
        return static_cast<BYTE>(value + (255 - value) * percent / 100);
    }
    if (percent < 0) {
        return static_cast<BYTE>(value * (percent + 100) / 100);
    }
    return value;
}

COLORREF ShadeColor(COLORREF colour, int lightnessPercent, int saturationPercent) {
    const HLSCOLOR hls = ColorToHls(colour);
    return HlsToColor(MakeHls(HlsHue(hls), AdjustPercent(HlsLightness(hls), lightnessPercent),
                              AdjustPercent(HlsSaturation(hls), saturationPercent)));
}
