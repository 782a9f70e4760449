#pragma once

// The popup shadow as the look has it, written out for the tests apart from the code that
// draws it: each pixel's factor in a W x H window, 0 where it is left alone, and a pixel
// (0xAARRGGBB) scaled by a factor.

#include "platform/gdi/sys_colors.h"
#include "xplook/hls_color.h"

#include <cstdint>

inline int ExpectedShadowFactor(int x, int y, int w, int h) {
    static const int band[4] = {78, 83, 88, 93};
    static const int rightTop[3][4] = {{93, 93, 0, 0}, {88, 88, 93, 0}, {83, 83, 88, 93}};
    static const int corner[4][5] = {
        {78, 78, 83, 88, 93}, {83, 83, 83, 88, 93}, {88, 88, 88, 88, 0}, {93, 93, 93, 0, 0}};
    static const int bottomStart[4][4] = {
        {93, 88, 83, 78}, {93, 88, 83, 83}, {0, 93, 88, 88}, {0, 0, 93, 93}};
    if (y >= h - 4) {
        int row = y - (h - 4);
        if (x < 4) {
            return 0;
        }
        if (x < 8) {
            return bottomStart[row][x - 4];
        }
        return x >= w - 5 ? corner[row][x - (w - 5)] : band[row];
    }
    if (x >= w - 4) {
        if (y < 4) {
            return 0;
        }
        return y < 7 ? rightTop[y - 4][x - (w - 4)] : band[x - (w - 4)];
    }
    return 0;
}

inline std::uint32_t ScaledPixel(std::uint32_t pixel, int factor) {
    auto channel = [&](int shift) { return (((pixel >> shift) & 0xFFu) * factor / 100) << shift; };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Whether two pixels differ by at most `slack` in each channel.
inline bool Near(std::uint32_t a, std::uint32_t b, int slack = 1) {
    for (int shift : {16, 8, 0}) {
        int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        if (d > slack || d < -slack) {
            return false;
        }
    }
    return true;
}

// The frame's colours as screen pixels (0xAARRGGBB): the dark outline, the two light rings in
// the popup's text-area colour, and the joint in the open bar item's fill.
inline std::uint32_t PixelOf(COLORREF colour) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}
inline std::uint32_t DarkBorder() {
    return PixelOf(GetSysColor(COLOR_3DDKSHADOW));
}
inline std::uint32_t LightRing() {
    return PixelOf(ShadeColor(GetSysColor(COLOR_BTNFACE), 75, 0));
}
inline std::uint32_t JointColour() {
    return PixelOf(ShadeColor(GetSysColor(COLOR_BTNFACE), 20, 0));
}
