#pragma once

// Painting state the message loop needs: which window of the thread waits for WM_PAINT.

#include "platform/user/window_object.h"

#include <vector>

// The first window of the calling thread, in painting order (parents before children, upper
// windows first), whose update region or frame needs painting; null when none.
HWND FindWindowToPaint(HWND filter);

// The part of the window's top-level surface it may draw on (client area or whole window),
// in surface coordinates.
Region VisibleRegion(const Window& window, bool wholeWindow);
// A context over the window's surface, clipped to its visible part and to `limit` (surface
// coordinates) when given; released with ReleaseDC, which presents what it covered (held to
// the end of the paint pass when released in one, held_presents.h).
HDC OpenWindowContext(Window& window, bool wholeWindow, const Region* limit);
void PresentAreas(HWND root, const std::vector<RECT>& surfaceAreas);
// Whether the top-level window or a shown window of its tree still waits for painting.
bool TreeNeedsPaint(HWND root);
// Sends WM_NCPAINT when the frame is due.
void SendNcPaintIfPending(Window& window);
// Draws the layer's frame (borders, edges, caption with icon, text and buttons, menu bar
// background) into a context whose origin is the window's top-left corner.
void PaintFrame(const Window& window, HDC dc);
