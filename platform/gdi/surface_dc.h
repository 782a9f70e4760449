#pragma once

// Device contexts that draw into a shared surface: what the window layer builds window and
// paint contexts (GetDC, GetWindowDC, BeginPaint) on.
//
// A surface context draws into `surface` (a top-level window's pixels) with its device
// origin at `deviceOrigin` in that surface: device point (0, 0) is the window's client (or
// window) corner. Two clips are kept apart:
// - the system clip, in surface coordinates, is the part of the surface this context may
//   touch (the window's visible part; for a paint context also the update region). The
//   window layer sets it and changes it; the application never sees it except through
//   GetClipBox.
// - the application clip (SelectClipRgn, ExcludeClipRect, IntersectClipRect) starts empty of
//   restrictions, is in device coordinates, and is the application's own.
// Drawing lands in surface bounds ∩ system clip ∩ application clip. Everything else (objects,
// colours, origins, the defaults of a fresh context) is as for memory contexts, except that a
// surface context takes no bitmap (SelectObject of a bitmap fails) and its compatible bitmaps
// are colour bitmaps. Release with DeleteDC.
//
// Threads: the drawing calls take the drawing lock. Code that reads a surface while
// other threads may draw into it (a display presenting a window) holds LockDrawing() meanwhile.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/pixel_reader.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <memory>
#include <mutex>

// systemClip null: the whole surface.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT deviceOrigin, const Region* systemClip);
// A surface context over pixels that live elsewhere, the screen's: a copy or GetPixel out of
// it reads only the rectangle it takes, through `reader`, at that moment, and drawing into it
// is discarded. The reader runs with the drawing lock held.
HDC CreateReadThroughDC(PixelReader reader);
bool IsSurfaceDC(HDC dc);
// Both return false for a context that is not a surface context.
bool SetSurfaceDCSystemClip(HDC dc, const Region* systemClip);
bool SetSurfaceDCOrigin(HDC dc, POINT deviceOrigin);
// The surface a context draws into (a memory context's selected bitmap), or null.
std::shared_ptr<Surface> GetDCSurface(HDC dc);

std::unique_lock<std::recursive_mutex> LockDrawing();
