/*
 * Implements the line, figure, fill, region and pixel calls on top of the context's clipped box
 * fill. Each call resolves its context through WithDc, maps logical coordinates to surface
 * coordinates, builds an ink and reduces its shape to boxes or one-row spans for FillBox. Figures
 * are described as a list of inclusive spans, one per row, from which the outline and interior are
 * separated. The pixel calls are the exception: they test visibility themselves and access the
 * surface directly, or go through the context's reader when it has one. The current position is
 * shared by MoveToEx and LineTo and is kept in logical coordinates.
 */
#include "platform/gdi/dc_registry.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/shapes.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum class Figure { Rectangle, RoundRect, Ellipse };

// Draws one step of a sloped line as a span at right angles to its main axis. The span starts
// width / 2 before the pixel, so width 4 at y = 10 covers rows 8 to 11 and width 3 covers rows 9
// to 11.
void Stamp(DeviceContext& c, int x, int y, int width, bool acrossIsVertical, const Ink& ink) {
    if (width <= 1) {
        c.FillBox(RECT{x, y, x + 1, y + 1}, ink);
    } else if (acrossIsVertical) {
        c.FillBox(RECT{x, y - width / 2, x + 1, y - width / 2 + width}, ink);
    } else {
        c.FillBox(RECT{x - width / 2, y, x - width / 2 + width, y + 1}, ink);
    }
}

// Surface coordinates; the end point is not drawn.
void DrawLine(DeviceContext& c, POINT from, POINT to, int width, const Ink& ink) {
    if (ink.none || (from.x == to.x && from.y == to.y)) {
        return;
    }
    const int across = width / 2;
    if (from.y == to.y) {
        // Leaving out the end point depends on the direction. From x = 5 to 10 the box covers 5 to
        // 9; from 10 to 5 it covers 6 to 10, so the start is drawn in both cases.
        const int x0 = from.x < to.x ? from.x : to.x + 1;
        const int x1 = from.x < to.x ? to.x : from.x + 1;
        // A width of 0 still gives a line one pixel thick.
        c.FillBox(RECT{x0, from.y - across, x1, from.y - across + std::max(width, 1)}, ink);
        return;
    }
    if (from.x == to.x) {
        const int y0 = from.y < to.y ? from.y : to.y + 1;
        const int y1 = from.y < to.y ? to.y : from.y + 1;
        c.FillBox(RECT{from.x - across, y0, from.x - across + std::max(width, 1), y1}, ink);
        return;
    }
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    // Spans lie across the longer axis, which advances on every step. No two stamps therefore
    // share a pixel, which matters for raster operations such as XOR, where a second pass would
    // undo the first.
    const bool xMajor = dx >= -dy;
    // dy is held negative, so err carries the balance of both axes. From (0,0) to (4,2), dx = 4,
    // dy = -2 and err starts at 2; the pixels are (0,0), (1,1), (2,1) and (3,2), and the loop
    // stops on reaching (4,2) before stamping it.
    int err = dx + dy;
    int x = from.x;
    int y = from.y;
    while (x != to.x || y != to.y) {
        Stamp(c, x, y, width, xMajor, ink);
        // Both tests use this one value, taken before either changes err; that is what lets a
        // single step move diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Returns one span per row, with both ends inclusive and counted from the figure's left edge. The
// corner sizes matter for RoundRect alone.
std::vector<Span> FigureSpans(Figure figure, int width, int height, int cw, int ch) {
    switch (figure) {
    case Figure::Ellipse:
        return EllipseSpans(width, height);
    case Figure::RoundRect:
        return RoundRectSpans(width, height, cw, ch);
    default:
        return RectSpans(width, height);
    }
}

// Shared body of Rectangle, RoundRect and Ellipse. Corners may come in any order, since the box is
// sorted before mapping. Brush and pen spans of a row do not overlap, so a raster operation that
// reads the destination sees each pixel once.
BOOL DrawFigure(HDC dc, RECT box, Figure figure, int cw, int ch) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        RECT s = c.ToSurface(RECT{std::min(box.left, box.right), std::min(box.top, box.bottom),
                                  std::max(box.left, box.right), std::max(box.top, box.bottom)});
        const Ink pen = c.PenInk();
        const Ink brush = c.BrushInk();
        int penWidth = pen.none ? 0 : c.m_pen->m_width;
        if (pen.none) {
            s.right -= 1;
            s.bottom -= 1;
        } else if (c.m_pen->m_style == PS_SOLID && penWidth > 1) {
            // Grows the box so that the stroke, drawn inside it, ends up centred on the original
            // edge pixels. For a box from 10 to 20 and width 3 it becomes 9 to 21: the left stroke
            // covers 9 to 11 around pixel 10, the right one 18 to 20 around pixel 19.
            s = RECT{s.left - penWidth / 2, s.top - penWidth / 2, s.right + (penWidth - 1) / 2,
                     s.bottom + (penWidth - 1) / 2};
        }
        const int width = s.right - s.left;
        const int height = s.bottom - s.top;
        if (width <= 0 || height <= 0) {
            return TRUE;
        }
        const std::vector<Span> spans = FigureSpans(figure, width, height, cw, ch);
        // Without a pen the interior is the whole figure, and the brush alone paints it.
        const std::vector<Span> inside = penWidth > 0 ? InteriorSpans(spans, penWidth) : spans;
        for (int row = 0; row < height; ++row) {
            const Span f = spans[static_cast<std::size_t>(row)];
            const Span i = inside[static_cast<std::size_t>(row)];
            const int y = s.top + row;
            // An interior span with first above second is empty: the row lies wholly within the
            // outline, as the top and bottom rows do.
            if (i.first > i.second) {
                c.FillSpan(y, s.left + f.first, s.left + f.second, pen);
                continue;
            }
            c.FillSpan(y, s.left + i.first, s.left + i.second, brush);
            if (penWidth > 0) {
                // For an outer span of 0 to 9 and an interior of 2 to 7, the brush has filled 2 to
                // 7 and the pen adds 0 to 1 and 8 to 9.
                c.FillSpan(y, s.left + f.first, s.left + i.first - 1, pen);
                c.FillSpan(y, s.left + i.second + 1, s.left + f.second, pen);
            }
        }
        return TRUE;
    });
}

Ink FillInk(DeviceContext& c, const BrushObject& brush) {
    Ink ink = c.BrushInk(brush);
    ink.rop2 = R2_COPYPEN; // fills copy the brush whatever the mixing mode
    return ink;
}

void FillRegion(DeviceContext& c, const Region& logical, const Ink& ink) {
    // The logical mapping is a pure translation, so the mapped origin is the offset for every
    // rectangle of the region.
    const POINT origin = c.ToSurface(0, 0);
    logical.ForEachRect([&](const RECT& r) {
        c.FillBox(
            RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y},
            ink);
    });
}

} // namespace

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        if (previous) {
            *previous = c.m_current;
        }
        c.m_current = POINT{x, y};
        return TRUE;
    });
}

BOOL LineTo(HDC dc, int x, int y) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        // The start is mapped now, not when it was stored, so an origin changed since MoveToEx
        // moves it too.
        const POINT from = c.ToSurface(c.m_current.x, c.m_current.y);
        const POINT to = c.ToSurface(x, y);
        DrawLine(c, from, to, c.m_pen ? c.m_pen->m_width : 1, c.PenInk());
        // The position advances even when the pen draws nothing.
        c.m_current = POINT{x, y};
        return TRUE;
    });
}

// Neither reads nor moves the current position. Each segment omits its end point and the next one
// starts there, so joints are drawn by the following segment and the very last point stays
// undrawn.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        const Ink ink = c.PenInk();
        const int width = c.m_pen ? c.m_pen->m_width : 1;
        for (int i = 1; i < count; ++i) {
            DrawLine(c, c.ToSurface(points[i - 1].x, points[i - 1].y),
                     c.ToSurface(points[i].x, points[i].y), width, ink);
        }
        return TRUE;
    });
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return DrawFigure(dc, RECT{left, top, right, bottom}, Figure::Rectangle, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth,
               int cornerHeight) {
    return DrawFigure(dc, RECT{left, top, right, bottom}, Figure::RoundRect, cornerWidth,
                      cornerHeight);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return DrawFigure(dc, RECT{left, top, right, bottom}, Figure::Ellipse, 0, 0);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) {
        return FALSE;
    }
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<BrushObject> object = FindBrush(brush);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        c.FillBox(c.ToSurface(*rect), FillInk(c, *object));
        return TRUE;
    });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) {
        return FALSE;
    }
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<BrushObject> object = FindBrush(brush);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        const RECT s = c.ToSurface(*rect);
        if (s.right <= s.left || s.bottom <= s.top) {
            return TRUE;
        }
        const Ink ink = FillInk(c, *object);
        c.FillBox(RECT{s.left, s.top, s.right, s.top + 1}, ink);
        c.FillBox(RECT{s.left, s.bottom - 1, s.right, s.bottom}, ink);
        // The sides leave out the corner rows already filled by the top and bottom edges.
        c.FillBox(RECT{s.left, s.top + 1, s.left + 1, s.bottom - 1}, ink);
        c.FillBox(RECT{s.right - 1, s.top + 1, s.right, s.bottom - 1}, ink);
        return TRUE;
    });
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    if (!rect) {
        return FALSE;
    }
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        Ink ink;
        // R2_NOT inverts the destination and ignores the pen colour, so the default ink needs no
        // pixel, and a second call restores the first.
        ink.rop2 = R2_NOT;
        c.FillBox(c.ToSurface(*rect), ink);
        return TRUE;
    });
}

BOOL FillOpaqueRect(HDC dc, const RECT* rect) {
    if (!rect) {
        return FALSE;
    }
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        Ink ink = c.SolidInk(c.m_bkColour);
        ink.rop2 = R2_COPYPEN;
        c.FillBox(c.ToSurface(*rect), ink);
        return TRUE;
    });
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    return WithDc(dc, CLR_INVALID, [&](DeviceContext& c) {
        const POINT p = c.ToSurface(x, y);
        if (c.m_readThrough) {
            // The reader is asked for a single pixel, which lands at (0, 0) of this local surface.
            Surface one;
            return c.m_readThrough(RECT{p.x, p.y, p.x + 1, p.y + 1}, one) && one.Contains(0, 0)
                       ? ColorRefFromPixel(one.Pixel(0, 0))
                       : CLR_INVALID;
        }
        if (!c.m_surface || !c.IsVisible(p.x, p.y)) {
            return CLR_INVALID;
        }
        const std::uint32_t pixel = c.InkPixel(colour);
        // Writes the surface directly, so the visibility test above is the only clipping and the
        // context's raster operation has no effect.
        c.m_surface->SetPixel(p.x, p.y, pixel);
        return ColorRefFromPixel(pixel);
    });
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour) {
    return SetPixel(dc, x, y, colour) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    return WithDc(dc, CLR_INVALID, [&](DeviceContext& c) {
        const POINT p = c.ToSurface(x, y);
        if (c.m_readThrough) {
            Surface one;
            return c.m_readThrough(RECT{p.x, p.y, p.x + 1, p.y + 1}, one) && one.Contains(0, 0)
                       ? ColorRefFromPixel(one.Pixel(0, 0))
                       : CLR_INVALID;
        }
        if (!c.m_surface || !c.IsVisible(p.x, p.y)) {
            return CLR_INVALID;
        }
        return ColorRefFromPixel(c.m_surface->Pixel(p.x, p.y));
    });
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<RegionObject> area = FindRegion(region);
        std::shared_ptr<BrushObject> object = FindBrush(brush);
        if (!area || !object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        FillRegion(c, area->m_region, FillInk(c, *object));
        return TRUE;
    });
}

BOOL PaintRgn(HDC dc, HRGN region) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<RegionObject> area = FindRegion(region);
        if (!area || !c.m_brush) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        FillRegion(c, area->m_region, FillInk(c, *c.m_brush));
        return TRUE;
    });
}

// The frame is the part of the region that a width x height step in some direction leaves.
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<RegionObject> area = FindRegion(region);
        std::shared_ptr<BrushObject> object = FindBrush(brush);
        if (!area || !object || width < 1 || height < 1) {
            // A bad handle takes precedence over a bad size when both are wrong.
            SetLastError(area && object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Shrinks the region by keeping what is covered by all its shifted copies. Every distance
        // up to the limit is tried, since a single long shift could jump over a narrow gap. A
        // 10x10 square with width 2 and height 1 keeps columns 2 to 7 and rows 1 to 8; the rest is
        // the frame.
        Region inner(area->m_region);
        for (int d = 1; d <= width; ++d) {
            for (int sign : {-1, 1}) {
                Region moved(area->m_region);
                moved.Translate(sign * d, 0);
                inner.Intersect(moved);
            }
        }
        for (int d = 1; d <= height; ++d) {
            for (int sign : {-1, 1}) {
                Region moved(area->m_region);
                moved.Translate(0, sign * d);
                inner.Intersect(moved);
            }
        }
        Region frame(area->m_region);
        frame.Subtract(inner);
        FillRegion(c, frame, FillInk(c, *object));
        return TRUE;
    });
}

BOOL InvertRgn(HDC dc, HRGN region) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<RegionObject> area = FindRegion(region);
        if (!area) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        Ink ink;
        ink.rop2 = R2_NOT;
        FillRegion(c, area->m_region, ink);
        return TRUE;
    });
}
