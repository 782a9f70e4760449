#pragma once

// The soft shadow a popup menu casts into the four-pixel margin at its right and bottom:
// each pixel there is what lies beneath with its channels scaled down, 78% next to the frame
// to 93% at the outer edge, with rounded ends so that it fades in below and right of the
// corner instead of starting square.

#include "platform/gdi/gdi_types.h"

// The shadow's percentage for the pixel (x, y) of a width x height window, or 0 where the
// shadow leaves the pixel as it is.
int MenuShadowFactor(int x, int y, int width, int height);

// Scales the pixels of the two margin bands of `window` (whose right and bottom are the
// window's width and height) from `source` into `target` at the same places. The two may be
// one context: every pixel is read before it is written, and each only once.
void DrawMenuShadow(HDC source, HDC target, const RECT& window);
