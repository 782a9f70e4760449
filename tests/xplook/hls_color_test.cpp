#include "xplook/hls_color.h"

#include <gtest/gtest.h>

namespace {

struct ShadeCase {
    COLORREF colour;
    int lightness;
    int saturation;
    COLORREF expected;
};

// The shades the menus are painted with on the classic grey scheme, and the one-unit drift of
// a chromatic colour through the conversions.
TEST(ShadeColor, GivesTheColoursTheMenusArePaintedWith) {
    const ShadeCase cases[] = {
        {RGB(192, 192, 192), 20, 0, RGB(204, 204, 204)},  // icon column
        {RGB(192, 192, 192), 75, 0, RGB(239, 239, 239)},  // text area
        {RGB(192, 192, 192), -18, 0, RGB(157, 157, 157)}, // separator, grayed text
        {RGB(192, 192, 192), -27, 0, RGB(140, 140, 140)}, // grayed check mark
        {RGB(192, 192, 192), 0, 0, RGB(192, 192, 192)},
        // A saturated grey takes hue 0, red.
        {RGB(192, 192, 192), 0, 50, RGB(223, 160, 160)},
        {RGB(192, 192, 192), 100, 0, RGB(255, 255, 255)},
        {RGB(192, 192, 192), -100, 0, RGB(0, 0, 0)},
        {RGB(212, 208, 200), 0, 0, RGB(211, 207, 200)},
        {RGB(255, 0, 0), 0, 0, RGB(254, 0, 0)},
        {RGB(0, 255, 0), 0, 0, RGB(0, 254, 0)},
        {RGB(0, 0, 0), 0, 0, RGB(0, 0, 0)},
        {RGB(255, 255, 255), 0, 0, RGB(255, 255, 255)},
    };
    for (const ShadeCase& c : cases) {
        const COLORREF shaded = ShadeColor(c.colour, c.lightness, c.saturation);
        EXPECT_EQ(shaded, c.expected)
            << "RGB(" << int(GetRValue(c.colour)) << "," << int(GetGValue(c.colour)) << ","
            << int(GetBValue(c.colour)) << ") (" << c.lightness << ", " << c.saturation
            << ") gave RGB(" << int(GetRValue(shaded)) << "," << int(GetGValue(shaded)) << ","
            << int(GetBValue(shaded)) << ")";
    }
}

TEST(ColorToHls, PacksHueLightnessAndSaturation) {
    struct Case {
        COLORREF colour;
        BYTE hue;
        BYTE lightness;
        BYTE saturation;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), 255, 127, 255}, // a hue of exactly 360 stays 360
        {RGB(0, 255, 0), 85, 127, 255},    {RGB(0, 0, 255), 170, 127, 255},
        {RGB(255, 255, 0), 42, 127, 255},  // red and green tie: green's formula wins
        {RGB(0, 255, 255), 127, 127, 255}, // green and blue tie: blue's formula wins
        {RGB(255, 0, 255), 212, 127, 255}, // red and blue tie: blue's formula wins
        {RGB(128, 128, 128), 0, 128, 0},   {RGB(0, 0, 0), 0, 0, 0},
        {RGB(255, 255, 255), 0, 255, 0},
    };
    for (const Case& c : cases) {
        const HLSCOLOR hls = ColorToHls(c.colour);
        EXPECT_EQ(HlsHue(hls), c.hue) << std::hex << c.colour;
        EXPECT_EQ(HlsLightness(hls), c.lightness) << std::hex << c.colour;
        EXPECT_EQ(HlsSaturation(hls), c.saturation) << std::hex << c.colour;
        EXPECT_EQ(hls >> 24, 0u);
    }
}

// Every grey goes to hue 0, saturation 0 and back to itself exactly.
TEST(ColorToHls, EveryGreyRoundTripsExactly) {
    for (int v = 0; v <= 255; ++v) {
        const auto grey = static_cast<BYTE>(v);
        const HLSCOLOR hls = ColorToHls(RGB(grey, grey, grey));
        EXPECT_EQ(hls, MakeHls(0, grey, 0)) << v;
        EXPECT_EQ(HlsToColor(hls), RGB(grey, grey, grey)) << v;
    }
}

TEST(HlsToColor, BuildsTheChannelsFromTheHue) {
    // L 128 is just over one half: m2 = 1 and m1 = 2 x 128/255 - 1, one unit above 0, which
    // green (hue 0) and blue (hue 240) get.
    EXPECT_EQ(HlsToColor(MakeHls(0, 128, 255)), RGB(255, 1, 1));
    EXPECT_EQ(HlsToColor(MakeHls(200, 77, 0)), RGB(77, 77, 77)); // no saturation: grey of L
}

TEST(HueToChannel, RampsBetweenTheTwoLevels) {
    struct Case {
        float hue;
        int expected;
    };
    // m1 = 0.2, m2 = 0.8: rising over 0..60, flat to 180, falling over 180..240, low after.
    const Case cases[] = {
        {0.0f, 51},    {30.0f, 127}, {60.0f, 204}, {120.0f, 204}, {179.9f, 204},
        {210.0f, 127}, {240.0f, 51}, {300.0f, 51}, {390.0f, 127}, {-330.0f, 127},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HueToChannel(0.2f, 0.8f, c.hue), c.expected) << c.hue;
    }
}

TEST(AdjustPercent, MovesTowardTheEndsWithIntegerSteps) {
    struct Case {
        BYTE value;
        int percent;
        BYTE expected;
    };
    const Case cases[] = {
        {192, 20, 204}, {192, 75, 239},  {192, -18, 157}, {192, -27, 140},
        {192, 0, 192},  {0, 50, 127},    {255, 50, 255},  {255, -50, 127},
        {1, -1, 0},     {100, 100, 255}, {100, -100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdjustPercent(c.value, c.percent), c.expected)
            << int(c.value) << " " << c.percent;
    }
}

} // namespace
