#pragma once

// Coordinate helpers over the window tree.

#include "platform/user/window_object.h"

// The window's top-left corner and its client area's top-left corner on the screen.
POINT WindowScreenOrigin(const Window& window);
POINT ClientScreenOrigin(const Window& window);
// The window rectangle in screen coordinates, and moved to (0, 0).
RECT WindowScreenRect(const Window& window);
RECT WindowLocalRect(const Window& window);
// The client rectangle in window coordinates.
RECT ClientInWindow(const Window& window);
// The top-level window (child of the desktop) that holds the window, or the window itself.
Window* RootOf(Window& window);
// The window's origin within its top-level window's surface.
POINT OriginInRoot(const Window& window);
bool IsTopLevel(const Window& window);
bool IsReallyVisible(const Window& window); // it and all its ancestors are visible
bool OffsetContains(const RECT& rect, POINT point);
// Inside the window rectangle and, when the window has a shape, inside the shape.
bool WindowContainsScreenPoint(const Window& window, POINT screen);
