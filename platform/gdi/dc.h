#pragma once

// Device contexts: creation, state, coordinates and clipping.
//
// A fresh context has the white stock brush, the black stock pen, the system font, a white
// background colour, black text, opaque background mode, R2_COPYPEN, MM_TEXT with both
// origins at (0, 0), and (memory contexts) the 1 x 1 monochrome stock bitmap. Window and
// paint contexts are made by the window layer through surface_dc.h.

#include "platform/gdi/gdi_types.h"

// Memory contexts. A null dc means "compatible with the screen".
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// Selection returns the previous object of the same kind, or null on failure. Selecting a
// region sets the clip region and returns its type. The typed overloads let callers pass the
// handle they hold without a cast, as with the system's loosely typed handles.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ SelectObject(HDC dc, HPEN pen);
HGDIOBJ SelectObject(HDC dc, HBRUSH brush);
HGDIOBJ SelectObject(HDC dc, HFONT font);
HGDIOBJ SelectObject(HDC dc, HBITMAP bitmap);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);

// Only MM_TEXT (one logical unit is one pixel, y grows downwards) is supported; asking for
// another mode fails and keeps MM_TEXT.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);

// Clipping. Clip regions are in device coordinates; the rectangles of ExcludeClipRect and
// IntersectClipRect are logical. The results are region types (RGN_ERROR on failure).
int GetClipBox(HDC dc, LPRECT rect);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);
int OffsetClipRgn(HDC dc, int dx, int dy);
// 1 with a copy of the application clip in region, 0 when there is none, -1 on failure.
int GetClipRgn(HDC dc, HRGN region);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

int GetDeviceCaps(HDC dc, int index);
// OBJ_DC or OBJ_MEMDC for contexts, the object kind for other handles, 0 for none.
DWORD GetObjectType(HGDIOBJ object);
