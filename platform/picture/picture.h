#pragma once

// A decoded still picture.
//
// Sizes and source positions are in HIMETRIC units (0.01 mm): a picture of w pixels is w x
// 2540 / 96 units wide, rounded to the nearest unit, halves away from zero. The source
// rectangle of Render is measured the way a picture's own space is, with y growing upwards
// from the bottom edge: the whole picture drawn upright is the source (0, height, width,
// -height), and (0, 0, width, height) draws it upside down. A negative source width mirrors
// likewise.
//
// Pictures never change once loaded: Render may be called from several threads at once.

#include "platform/picture/ole_types.h"

using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

struct IPicture : IUnknown {
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source rectangle onto the destination rectangle (x, y, cx, cy) of the context,
    // in its logical units, scaled to the nearest pixel. Transparent pixels of the picture
    // leave the destination as it was. Source parts outside the picture draw nothing.
    // metafileBounds is for vector pictures and is not used by bitmap pictures.
    // Results: S_OK; E_INVALIDARG for an empty destination or source, or a bad context.
    virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                           OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                           OLE_YSIZE_HIMETRIC cySrc, LPCRECT metafileBounds) = 0;

protected:
    ~IPicture() = default;
};
using LPPICTURE = IPicture*;
