/*
 * Carries out block transfers; the public functions adapt their arguments and go through Run. Run
 * holds the drawing lock, makes negative sizes positive, builds maps from destination to source
 * pixels, and settles BLACKNESS, WHITENESS and PATCOPY through FillBox. The rest is cut along the
 * clip rectangles and handed to TransferPart, which copies spans where it can and otherwise works
 * pixel by pixel. Positions that fall outside the source surface leave the destination as it was.
 */
#include "platform/gdi/blit.h"

#include "platform/gdi/dc_registry.h"
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Bits 16 to 23 hold the operation's truth table: SRCCOPY, 0x00CC0020, gives 0xCC.
unsigned RopCode(DWORD rop) {
    return (rop >> 16) & 0xFFu;
}
// The table is indexed by pattern*4 + source*2 + destination, so shifting by 2 lays the entries
// with source 1 over those with source 0; a difference means the source matters. 0xCC gives 0x33
// against 0, PATCOPY's 0xF0 gives 0x30 against 0x30.
bool UsesSource(DWORD rop) {
    const unsigned code = RopCode(rop);
    return ((code >> 2) & 0x33u) != (code & 0x33u);
}
// The same test for the pattern bit: 0xF0 gives 0x0F against 0, 0xCC gives 0x0C against 0x0C.
bool UsesPattern(DWORD rop) {
    const unsigned code = RopCode(rop);
    return ((code >> 4) & 0x0Fu) != (code & 0x0Fu);
}

struct Source {
    std::shared_ptr<const Surface> surface;
    bool mono = false;
    COLORREF bk = 0;
};

// Everything one transfer needs, in surface coordinates.
struct Transfer {
    RECT box;             // destination rectangle
    std::vector<int> xs;  // source column for each destination column of box
    std::vector<int> ys;  // source row for each destination row
    bool identity = true; // xs and ys are plain offsets (no stretching or mirroring)
    DWORD rop = SRCCOPY;
    std::optional<COLORREF> transparent;
};

// Monochrome to colour takes the destination's text colour for black and its background colour for
// white. Colour to monochrome makes pixels equal to the source's background white and all others
// black.
std::uint32_t ConvertSource(std::uint32_t s, const Source& source, const DeviceContext& d,
                            std::uint32_t fore, std::uint32_t back) {
    if (source.mono && !d.IsMono()) {
        return s == kMonoWhite ? back : fore;
    }
    if (!source.mono && d.IsMono()) {
        return ColorRefFromPixel(s) == source.bk ? kMonoWhite : kMonoBlack;
    }
    return s;
}

// Samples at the centre of each destination pixel: 4 source columns into 2 pick 1 and 3, or 2 and
// 0 when mirrored; 2 into 4 pick 0, 0, 1, 1. The 64-bit product keeps large sizes from
// overflowing. Results may lie outside the surface, so the users of the map check them.
std::vector<int> SampleMap(int origin, int destinationSize, int sourceSize, bool mirror) {
    std::vector<int> map(static_cast<std::size_t>(destinationSize));
    for (int i = 0; i < destinationSize; ++i) {
        long long u = destinationSize == sourceSize
                          ? i
                          : (2LL * i + 1) * sourceSize / (2LL * destinationSize);
        if (mirror) {
            u = sourceSize - 1 - u;
        }
        map[static_cast<std::size_t>(i)] = origin + static_cast<int>(u);
    }
    return map;
}

// For identity transfers only, where one offset per axis turns a destination coordinate into a
// source one. The bounds drop whatever has no source pixel: with box.left 10 and xs[0] -3 the
// offset is -13, so copying starts at column 13.
void CopyRowsFast(DeviceContext& d, const Source& source, const Transfer& t, const RECT& part) {
    const int offsetX = t.xs.empty() ? 0 : t.xs[0] - t.box.left;
    const int offsetY = t.ys.empty() ? 0 : t.ys[0] - t.box.top;
    const int x0 = std::max(part.left, -offsetX);
    const int x1 = std::min(part.right, source.surface->Width() - offsetX);
    const int y0 = std::max(part.top, -offsetY);
    const int y1 = std::min(part.bottom, source.surface->Height() - offsetY);
    if (x0 >= x1) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    // One move can cover all rows only if both surfaces are equally wide and full rows are copied,
    // since it relies on rows lying back to back.
    const bool wholeRows = offsetX == 0 && x0 == 0 && x1 == d.m_surface->Width() &&
                           source.surface->Width() == d.m_surface->Width();
    if (wholeRows && y0 < y1) {
        std::memmove(d.m_surface->Row(y0), source.surface->Row(y0 + offsetY),
                     bytes * static_cast<std::size_t>(y1 - y0));
        return;
    }
    for (int y = y0; y < y1; ++y) {
        std::memmove(d.m_surface->Row(y) + x0, source.surface->Row(y + offsetY) + x0 + offsetX,
                     bytes);
    }
}

void TransferPart(DeviceContext& d, const Source& source, const Transfer& t, const RECT& part,
                  const Ink& brush) {
    const bool needSource = UsesSource(t.rop);
    const bool sameFormat = !source.surface || source.mono == d.IsMono();
    if (needSource && t.identity && t.rop == SRCCOPY && sameFormat && !t.transparent) {
        CopyRowsFast(d, source, t, part);
        return;
    }
    const std::uint32_t fore = d.InkPixel(d.m_textColour);
    const std::uint32_t back = d.InkPixel(d.m_bkColour);
    for (int y = part.top; y < part.bottom; ++y) {
        const int sy = t.ys[static_cast<std::size_t>(y - t.box.top)];
        if (needSource && (sy < 0 || sy >= source.surface->Height())) {
            continue;
        }
        std::uint32_t* row = d.m_surface->Row(y);
        const std::uint32_t* patternRow = nullptr;
        if (brush.pattern) {
            const int h = brush.pattern->Height();
            // The second modulo keeps the index in range above the origin: for -1 and h = 8, -1 %
            // 8 is -1, and (-1 + 8) % 8 is 7.
            patternRow = brush.pattern->Row(((y - brush.patternOrigin.y) % h + h) % h);
        }
        for (int x = part.left; x < part.right; ++x) {
            std::uint32_t s = 0;
            if (needSource) {
                const int sx = t.xs[static_cast<std::size_t>(x - t.box.left)];
                if (sx < 0 || sx >= source.surface->Width()) {
                    continue;
                }
                s = source.surface->Pixel(sx, sy);
                // Compared before conversion, so the key is matched against the source's own
                // colour.
                if (t.transparent && ColorRefFromPixel(s) == *t.transparent) {
                    continue;
                }
                s = ConvertSource(s, source, d, fore, back);
            }
            std::uint32_t p = brush.pixel;
            if (patternRow) {
                const int w = brush.pattern->Width();
                p = patternRow[((x - brush.patternOrigin.x) % w + w) % w];
            }
            row[x] = t.rop == SRCCOPY ? s : ApplyRop3(t.rop, p, s, row[x]);
        }
    }
}

// The part of a read-through context a transfer takes, fetched now; nothing (the transfer
// leaves the destination alone) when it cannot be read.
std::shared_ptr<const Surface> ReadThrough(const DeviceContext& source, const RECT& area) {
    auto fetched = std::make_shared<Surface>();
    if (!source.m_readThrough(area, *fetched)) {
        fetched->Resize(0, 0);
    }
    return fetched;
}

// Copies the part of the source the transfer reads when it is also the destination, so that
// overlapping rectangles read the pixels as they were before the call.
Source Snapshot(const Source& source) {
    Source copy = source;
    copy.surface = std::make_shared<const Surface>(*source.surface);
    return copy;
}

BOOL Run(HDC destination, int x, int y, int width, int height, HDC sourceDc, int sx, int sy, int sw,
         int sh, DWORD rop, std::optional<COLORREF> transparent, bool stretch) {
    DrawingLock lock(DrawingMutex());
    DeviceContext* d = FindDc(destination);
    // Looked up only when the operation reads it, so BLACKNESS or PATCOPY work with a null source.
    DeviceContext* s = UsesSource(rop) ? FindDc(sourceDc) : nullptr;
    if (!d || (UsesSource(rop) && !s)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!d->m_surface || (s && !s->m_surface)) {
        return FALSE;
    }
    if (!stretch) {
        // Takes the signed sizes, so a negative width flips source and destination alike and the
        // two mirrorings cancel out.
        sw = width;
        sh = height;
    }
    bool mirrorX = false;
    bool mirrorY = false;
    // A negative size extends the other way: x = 10 with width -4 becomes x = 6 with width 4,
    // mirrored.
    if (width < 0) {
        x += width;
        width = -width;
        mirrorX = !mirrorX;
    }
    if (height < 0) {
        y += height;
        height = -height;
        mirrorY = !mirrorY;
    }
    if (sw < 0) {
        sx += sw;
        sw = -sw;
        mirrorX = !mirrorX;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        mirrorY = !mirrorY;
    }
    if (width == 0 || height == 0 || (s && (sw == 0 || sh == 0))) {
        return TRUE;
    }
    Transfer t;
    t.rop = rop;
    t.transparent = transparent;
    t.box = d->ToSurface(RECT{x, y, x + width, y + height});
    Source source;
    if (s) {
        POINT origin = s->ToSurface(sx, sy);
        source.surface = s->m_surface;
        if (s->m_readThrough) {
            source.surface =
                ReadThrough(*s, RECT{origin.x, origin.y, origin.x + sw, origin.y + sh});
            // The fetched surface starts at the area's corner, so its own coordinates begin at 0.
            origin = POINT{0, 0};
        }
        t.xs = SampleMap(origin.x, width, sw, mirrorX);
        t.ys = SampleMap(origin.y, height, sh, mirrorY);
        t.identity = !mirrorX && !mirrorY && sw == width && sh == height;
        source.mono = s->IsMono();
        source.bk = s->m_bkColour;
        if (s->m_surface == d->m_surface) {
            source = Snapshot(source);
        }
    } else {
        // TransferPart reads ys for every row even without a source; xs it reads only with one, so
        // that stays empty.
        t.ys.assign(static_cast<std::size_t>(height), 0);
    }
    if (rop == BLACKNESS || rop == WHITENESS) {
        Ink ink;
        ink.pixel = rop == BLACKNESS ? kMonoBlack : kMonoWhite;
        d->FillBox(t.box, ink);
        return TRUE;
    }
    Ink brush;
    if (UsesPattern(rop) && d->m_brush) {
        brush = d->BrushInk(*d->m_brush);
        if (brush.none) {
            brush = Ink{}; // a null brush is black as a pattern
            brush.pixel = kMonoBlack;
        }
    }
    if (rop == PATCOPY) {
        brush.rop2 = R2_COPYPEN;
        d->FillBox(t.box, brush);
        return TRUE;
    }
    // Each part stays inside t.box, which the indexing of xs and ys in TransferPart depends on.
    d->Clip().ForEachRect([&](const RECT& clipRect) {
        const RECT part{std::max(t.box.left, clipRect.left), std::max(t.box.top, clipRect.top),
                        std::min(t.box.right, clipRect.right),
                        std::min(t.box.bottom, clipRect.bottom)};
        if (part.left < part.right && part.top < part.bottom) {
            TransferPart(*d, source, t, part, brush);
        }
    });
    return TRUE;
}

} // namespace

std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t destination) {
    const unsigned code = RopCode(rop);
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        // Each set bit adds the places where pattern, source and destination match its index. 0x88
        // sets bits 3 and 7, source and destination both 1 with either pattern, which is source &
        // destination.
        if (code & (1u << i)) {
            result |= ((i & 4u) ? pattern : ~pattern) & ((i & 2u) ? source : ~source) &
                      ((i & 1u) ? destination : ~destination);
        }
    }
    // Inverting or XORing operations would clear the top byte (0xFF ^ 0xFF is 0), so it is set
    // opaque again.
    return result | 0xFF000000u;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
    return Run(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop,
               std::nullopt, false);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    return Run(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
               sourceHeight, rop, std::nullopt, true);
}

BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, UINT transparent) {
    // Masked to 24 bits because it is compared with ColorRefFromPixel values; having a key also
    // rules out the plain row copy.
    return Run(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
               sourceHeight, SRCCOPY, transparent & 0x00FFFFFFu, true);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (UsesSource(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Run(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, std::nullopt, false);
}
