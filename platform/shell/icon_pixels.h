#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"

#include <vector>

// An icon's picture as notification-area hosts take it: 0xAARRGGBB with straight alpha,
// transparent where the icon's mask keeps the background. Empty for a handle that is no icon.
Surface IconPixels(HICON icon);

// The picture in another size, keeping its shape: each target pixel averages a grid of
// samples, weighted by alpha so that transparent pixels do not darken the edges.
Surface ScaleIconPixels(const Surface& picture, int width, int height);

// The sizes a host that picks its own gets: the common panel sizes below the picture's own,
// and the picture itself.
std::vector<Surface> IconPixelSizes(const Surface& picture);
