#pragma once

// A cursor's picture for a display backend that draws the pointer itself. System cursors
// (the ids LoadCursorA gives with a null module) have no picture here: a backend shows its
// own shapes for them.

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"

// The picture at the cursor's own size, one Surface pixel per cursor pixel. Alpha in the top
// byte is straight: 0xFF where the cursor draws its colour, 0 where the screen is left to
// show. Under alpha 0 the colour bits say what the cursor XORs onto the screen, as a
// monochrome cursor's AND and XOR masks do: 0 for a clear pixel, white (0x00FFFFFF) for a
// pixel that inverts the screen. Backends that cannot invert choose how to show those.
// False for a system cursor and for a handle that names no cursor or icon.
bool CursorPicture(HCURSOR cursor, Surface& pixels, POINT& hotSpot);

// The ids of the system cursors, carried as their handles.
bool IsSystemCursor(HCURSOR cursor);

// Whether the handle still names a cursor of the layer (system cursors always do), so that a
// backend can let go of what it built for one that has been destroyed.
bool CursorExists(HCURSOR cursor);

inline constexpr std::uint32_t kCursorClearPixel = 0x00000000u;
inline constexpr std::uint32_t kCursorInvertPixel = 0x00FFFFFFu;
