#pragma once

// Text output and measurement in the context's font, through the text engine. Measuring and
// drawing use the same advances, so GetTextExtentPoint32A and DrawTextA always agree.
// Strings are UTF-8 (the programs' Korean texts included); counts are in bytes.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/text/font_face.h"
#include "platform/gdi/text/text_layout.h"

#include <memory>

// Honours SetTextAlign (TA_LEFT/RIGHT/CENTER, TA_TOP/BASELINE/BOTTOM, TA_UPDATECP) and, in
// opaque mode, fills the text's cell with the background colour.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// ETO_OPAQUE fills rect with the background colour (text or not); ETO_CLIPPED clips the text
// to rect. Per-character advances (dx) are not supported and are ignored.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx);
// count -1: up to the NUL. Returns the text's height (0 on failure); with DT_CALCRECT only
// measures, setting rect to the bounds LayoutText gives. Draws clipped to rect unless
// DT_NOCLIP, with '&' prefixes underlined unless DT_NOPREFIX or DT_HIDEPREFIX.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// For layer code: the realised face of the context's current font, or null.
std::shared_ptr<const FontFace> GetDCFontFace(HDC dc);
