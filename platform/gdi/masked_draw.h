#pragma once

// Drawing an image through an AND mask, shared by icons and image lists. Internal.

#include "platform/gdi/device_context.h"

// Draws the source rectangle (sx, sy, sw, sh) of colour and mask onto the destination box
// (surface coordinates), stretched by nearest pixel. Either image may be null: without a mask
// the colour is copied, without colour only the mask is applied. colourMono: the colour image
// is monochrome (black and white words) and is applied as such.
struct MaskedImage {
    const Surface* colour = nullptr;
    int colourY = 0; // first row of the image in colour (the XOR half of a monochrome icon)
    const Surface* mask = nullptr;
    int maskY = 0;
    int sx = 0;
    int sy = 0;
    int sw = 0;
    int sh = 0;
};

void DrawMaskedImage(DeviceContext& c, const RECT& box, const MaskedImage& image);
