#pragma once

// The system's own small bitmaps, which LoadBitmapA hands out for a null instance. Only the
// menu check mark is drawn by the programs.

#include "platform/gdi/gdi_types.h"

inline constexpr int OBM_CHECK = 32760;

// A new monochrome bitmap (black ink on white) the caller deletes, or null with
// ERROR_RESOURCE_NAME_NOT_FOUND for an id that is not a system bitmap.
HBITMAP CreateSystemBitmap(int id);
