#pragma once

// The screen as the user sees it (every client's windows, not only ours), read from the root
// window.

#include "platform/base/win_types.h"
#include "platform/display/x11/x11_connection.h"
#include "platform/gdi/surface.h"

// Parts of `area` off the screen read as black. False when the server refuses the read.
bool ReadRootPixels(const X11Connection& x, SIZE screen, const RECT& area, Surface& out);
