#pragma once

// Lines, figures, fills and single pixels, with the pixel rules of the programs' platform:
//
// - Rectangles given to fills cover left..right-1 and top..bottom-1 (FillRect, FrameRect,
//   InvertRect, PatBlt).
// - LineTo draws from the current position up to, but not including, the end point; the
//   pixels are those of Bresenham's line. A pen wider than 1 stamps each pixel with a
//   width-pixel span across the line (centred, the extra pixel going left or up for even
//   widths), with flat ends.
// - Rectangle, RoundRect and Ellipse take the box left..right-1, top..bottom-1. The outline is
//   drawn inside that box with the pen's width (PS_INSIDEFRAME, and PS_SOLID of width 1); a
//   wider PS_SOLID pen is centred on the box's edge instead. The interior is filled with the
//   brush. With a null pen the figure is filled one pixel narrower and lower, as the
//   platform does. A null brush leaves the interior untouched.
// - RoundRect's corners are the quarters of a cornerWidth x cornerHeight ellipse.

#include "platform/gdi/gdi_types.h"

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Fills the rectangle with the context's background colour: the opaque rectangle of
// ExtTextOut and CDC::FillSolidRect.
BOOL FillOpaqueRect(HDC dc, const RECT* rect);

// The colour actually set (black or white on a monochrome bitmap), or CLR_INVALID when the
// pixel is clipped away.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour);
// CLR_INVALID outside the clip region.
COLORREF GetPixel(HDC dc, int x, int y);

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);
