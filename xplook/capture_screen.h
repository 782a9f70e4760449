#pragma once

// A copy of what the screen shows in a rectangle: the background a popup menu's shadow is
// blended over, taken before the menu appears.

#include "platform/gdi/gdi_types.h"

// A new bitmap of the rectangle's size (screen coordinates) holding the screen's pixels
// there, or NULL when the screen or the bitmap cannot be had. The caller deletes it.
HBITMAP CaptureScreenRect(const RECT& rect);
