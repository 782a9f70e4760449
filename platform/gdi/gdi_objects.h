#pragma once

// Pens, brushes, fonts and bitmaps: creation, description and deletion.

#include "platform/gdi/gdi_types.h"

HGDIOBJ GetStockObject(int index);

// Stock objects are never deleted (the call still succeeds). Deleting an object that is
// selected somewhere removes its handle; the context keeps drawing with it until it selects
// another.
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteObject(HPEN pen);
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HFONT font);
BOOL DeleteObject(HBITMAP bitmap);
BOOL DeleteObject(HRGN region);

// Pens: PS_SOLID, PS_NULL, PS_INSIDEFRAME (dashed styles draw solid). Width 0 means 1.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* logPen);
HBRUSH CreateSolidBrush(COLORREF colour);
// A copy of the bitmap is kept; a monochrome pattern takes the text and background colours.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);

HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);

// Bitmaps. A compatible bitmap matches the context's format: colour for window contexts, and
// for a memory context the format of the bitmap it holds (a fresh memory context holds a
// monochrome one, so a bitmap made compatible with it is monochrome).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes 1, bitsPerPixel 1 or 32; bits (rows padded to 16 bits for 1 bpp, 32 bits per pixel
// 0x00RRGGBB words otherwise) may be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 32-bit BI_RGB sections only. A negative height (top-down rows) is required: rows are kept
// top-down in memory and a bottom-up section would appear flipped. The pixels are 0xAARRGGBB
// words whose alpha byte is not looked at.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// Fills a LOGPEN, LOGBRUSH, LOGFONTA (60 bytes) or BITMAP; with a null buffer returns the size
// needed. Returns the number of bytes written, 0 on failure.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
int GetObjectA(HPEN pen, int size, LPVOID buffer);
int GetObjectA(HBRUSH brush, int size, LPVOID buffer);
int GetObjectA(HFONT font, int size, LPVOID buffer);
int GetObjectA(HBITMAP bitmap, int size, LPVOID buffer);

// The size of a bitmap in pixels, or (0, 0).
SIZE GetBitmapSize(HBITMAP bitmap);
