#pragma once

// Region handles. Coordinates are those of whoever uses the region (logical for FillRgn,
// device for clip regions, window coordinates for window shapes); a region itself has none.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The pixels of RoundRect's and Ellipse's figures in the same box (see drawing.h).
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth,
                        int cornerHeight);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);

// destination = a (op) b, with RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; RGN_COPY takes a alone.
// The destination may be one of the sources. Returns the result's type or RGN_ERROR.
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);

// For layer code: a region handle made from a Region, and the Region behind a handle.
HRGN CreateRgnFromRegion(const Region& region);
bool GetRegionOfHandle(HRGN handle, Region& region);
bool SetRegionOfHandle(HRGN handle, const Region& region);
