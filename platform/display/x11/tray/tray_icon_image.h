#pragma once

#include <cstdint>
#include <vector>

// An icon in one size: rows from the top, each pixel 0xAARRGGBB with straight alpha.
struct TrayIconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// The icon drawn into a cell of width x height, as the tray gives it: the size closest to the
// cell is taken (the smallest that covers it, else the largest), scaled keeping its shape and
// centred. Shrinking averages every source pixel that falls into a target pixel (weighted by
// alpha, so transparent pixels do not darken edges); growing interpolates between neighbours.
// The result is straight-alpha ARGB, transparent around the icon.
std::vector<std::uint32_t> ScaleTrayIcon(const std::vector<TrayIconImage>& sizes, int width,
                                         int height);
