#pragma once

// Colour arithmetic in hue, lightness and saturation, from which every XP-look colour is
// derived from a few system colours. The conversions keep the exact single- and
// double-precision steps and truncations the look was tuned with: a shade that comes out one
// unit off in a channel is part of the look (RGB(212,208,200) shaded by nothing comes back as
// RGB(211,207,200)).

#include "platform/base/win_types.h"

// A packed HLS value has the layout of a colour reference: hue in the low byte (0..255 for
// 0..360 degrees), lightness in the second byte, saturation in the third.
using HLSCOLOR = DWORD;

constexpr BYTE HlsHue(HLSCOLOR hls) {
    return static_cast<BYTE>(hls & 0xFF);
}
constexpr BYTE HlsLightness(HLSCOLOR hls) {
    return static_cast<BYTE>((hls >> 8) & 0xFF);
}
constexpr BYTE HlsSaturation(HLSCOLOR hls) {
    return static_cast<BYTE>((hls >> 16) & 0xFF);
}
constexpr HLSCOLOR MakeHls(BYTE hue, BYTE lightness, BYTE saturation) {
    return static_cast<HLSCOLOR>(hue) | (static_cast<HLSCOLOR>(lightness) << 8) |
           (static_cast<HLSCOLOR>(saturation) << 16);
}

HLSCOLOR ColorToHls(COLORREF colour);
COLORREF HlsToColor(HLSCOLOR hls);
// One channel (0..255) of the colour between m1 and m2 at a hue in degrees.
BYTE HueToChannel(float m1, float m2, float hue);
// Moves a byte toward 255 by a positive percentage or toward 0 by a negative one.
BYTE AdjustPercent(BYTE value, int percent);
// The colour with its lightness and saturation moved by the percentages (-100..100).
COLORREF ShadeColor(COLORREF colour, int lightnessPercent, int saturationPercent);
