#pragma once

// Block transfers between contexts.
//
// Raster operations are the full ternary set: the operation's truth table over pattern (the
// destination's brush), source and destination is applied to every bit. Where the formats
// differ, a monochrome source draws its black pixels in the destination's text colour and its
// white pixels in the destination's background colour; a colour source drawn on a monochrome
// bitmap gives white where it equals the source context's background colour and black
// elsewhere (this is how masks are made). Source pixels outside the source surface are not
// transferred. StretchBlt samples the nearest source pixel (the one under the centre of each
// destination pixel) in every stretching mode; negative widths or heights mirror.

#include "platform/gdi/gdi_types.h"

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
// Copies (stretching like StretchBlt) every source pixel whose colour is not the transparent
// one.
BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, UINT transparent);

// The ternary operation on 32-bit words (each bit on its own).
std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t destination);
