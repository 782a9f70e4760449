#pragma once

#include "banner_image.h"

// The banner's picture: a night-blue panel with a moon and stars, a loudspeaker on the left
// sending arcs of sound to the right, a mosquito driven away across the moon, and the product
// name in the pixel font along the bottom. Everything that moves stays inside the animated
// area, so that later frames can be cut down to it.
inline constexpr int kBannerWidth = 300;
inline constexpr int kBannerHeight = 100;
inline constexpr int kBannerFrames = 20;

// The part of the picture the animation may change: (left, top) to (right, bottom), exclusive.
inline constexpr int kAnimatedLeft = 1;
inline constexpr int kAnimatedTop = 7;
inline constexpr int kAnimatedRight = 1 + 271;
inline constexpr int kAnimatedBottom = 7 + 61;

// Draws frame number frame (0 to kBannerFrames - 1) of the loop.
RgbImage DrawBannerFrame(int frame);
