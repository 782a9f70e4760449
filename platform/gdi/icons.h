#pragma once

// Icons and cursors: a colour image drawn through a monochrome AND mask. Drawing computes
// destination = (destination AND mask) XOR colour, so mask-white pixels with a black colour
// are transparent. An icon without a colour bitmap has a mask twice as high: the AND half on
// top, the XOR half below.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

#include <memory>

// Copies the bitmaps: the caller keeps and deletes its own.
HICON CreateIconIndirect(PICONINFO info);
// New copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// Draws at the icon's own size.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// cx or cy 0: the icon's own size (the system's icon size with DI_DEFAULTSIZE); other sizes
// stretch by nearest pixel. flags: DI_MASK, DI_IMAGE or both (DI_NORMAL). step and
// flickerFreeBrush are accepted and not used.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step,
                HBRUSH flickerFreeBrush, UINT flags);

// For layer code (resource loading): an icon made from surfaces it then owns. colour is a
// 32-bit image (its alpha byte is not looked at); mask holds black (draw) and white (keep).
HICON CreateIconFromSurfaces(std::shared_ptr<Surface> colour, std::shared_ptr<Surface> mask,
                             bool isIcon, POINT hotspot);
SIZE GetIconSize(HICON icon);
