#pragma once

// Making bitmap objects and reading their surfaces. Internal to the drawing layer.

#include "platform/gdi/gdi_object.h"

// A new bitmap of the format (1 or 32 bits per pixel), black, registered in the table.
HBITMAP NewBitmap(int width, int height, int bitsPixel);
// A bitmap object over the given surface (which it then owns).
HBITMAP NewBitmapFromSurface(std::shared_ptr<Surface> surface, int bitsPixel);
