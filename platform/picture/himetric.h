#pragma once

#include "platform/base/win_types.h"

// HIMETRIC units (0.01 mm) for pixels of a screen at 96 pixels per inch, rounded to the
// nearest unit with halves away from zero, and back.
LONG HimetricFromPixels(LONG pixels);
LONG PixelsFromHimetric(LONG himetric);
