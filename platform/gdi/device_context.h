#pragma once

// The state behind an HDC and the clipped pixel operations every drawing call ends in.
// Internal to the drawing layer; callers hold the drawing lock.
//
// Coordinates. A call's logical coordinates become device coordinates through the MM_TEXT
// mapping (device = logical - window origin + viewport origin), and device coordinates become
// surface coordinates by adding the context's device origin: zero for a memory context, the
// window's place in its top-level surface for a window or paint context.
//
// Clipping. The effective clip, in surface coordinates, is the surface's bounds, intersected
// with the system clip (a window's visible part, set by the window layer; none for memory
// contexts) and with the application's clip region (SelectClipRgn, ExcludeClipRect,
// IntersectClipRect; kept in device coordinates as Windows does). Every primitive follows the
// same steps: translate, intersect with the effective clip, return early when empty.

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pixel_reader.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text/glyph_sink.h"

#include <cstdint>
#include <memory>

// How a primitive colours its pixels: a solid pixel or a pattern, combined with the
// destination through a binary raster operation.
struct Ink {
    std::uint32_t pixel = 0;
    int rop2 = 13;                          // R2_COPYPEN
    std::shared_ptr<const Surface> pattern; // colour-resolved pattern, or null for solid
    POINT patternOrigin{0, 0};
    bool none = false; // a null pen or brush: nothing is drawn
};

std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t destination);

class DeviceContext final : public IGlyphSink {
public:
    enum class Type { Memory, Surface };

    DeviceContext(Type type, HDC handle);

    // Selection of drawing objects; each returns the previous handle or null.
    HGDIOBJ SelectPen(HGDIOBJ handle);
    HGDIOBJ SelectBrush(HGDIOBJ handle);
    HGDIOBJ SelectFont(HGDIOBJ handle);
    HGDIOBJ SelectBitmap(HGDIOBJ handle);
    void ReleaseBitmap();

    Surface* Target() { return m_surface.get(); }
    bool IsMono() const { return m_bitmap && m_bitmap->IsMono(); }

    POINT ToDevice(int x, int y) const {
        return {x - m_windowOrg.x + m_viewportOrg.x, y - m_windowOrg.y + m_viewportOrg.y};
    }
    POINT ToLogical(int x, int y) const {
        return {x + m_windowOrg.x - m_viewportOrg.x, y + m_windowOrg.y - m_viewportOrg.y};
    }
    POINT ToSurface(int x, int y) const {
        const POINT d = ToDevice(x, y);
        return {d.x + m_deviceOrigin.x, d.y + m_deviceOrigin.y};
    }
    RECT ToSurface(const RECT& rect) const;

    // The effective clip in surface coordinates (see above), cached until something changes.
    const Region& Clip();
    void InvalidateClip() { m_clipValid = false; }
    // The application clip, created as "everything" the first time it is narrowed.
    Region& AppClipForChange();

    std::uint32_t InkPixel(COLORREF colour) const;
    Ink PenInk() const;
    Ink BrushInk() const;
    Ink BrushInk(const BrushObject& brush) const;
    Ink SolidInk(COLORREF colour) const;

    // Surface-coordinate operations, clipped.
    void FillBox(const RECT& box, const Ink& ink);
    void FillSpan(int y, int x0, int x1Inclusive, const Ink& ink) {
        FillBox(RECT{x0, y, x1Inclusive + 1, y + 1}, ink);
    }
    bool IsVisible(int x, int y);

    void BlendCoverage(int x, int y, const std::uint8_t* coverage, int count,
                       COLORREF colour) override;

    Type m_type;
    HDC m_handle;

    std::shared_ptr<Surface> m_surface;
    // Set for a context whose pixels live elsewhere (the screen's): its own surface is empty,
    // so drawing into it falls away, and what transfers and GetPixel read from it is fetched
    // through the reader, only the part they need, when they need it.
    PixelReader m_readThrough;
    std::shared_ptr<BitmapObject> m_bitmap; // memory contexts: the selected bitmap
    HGDIOBJ m_bitmapHandle = nullptr;
    POINT m_deviceOrigin{0, 0};
    bool m_hasSystemClip = false;
    Region m_systemClip; // surface coordinates
    bool m_hasAppClip = false;
    Region m_appClip; // device coordinates

    HGDIOBJ m_penHandle = nullptr;
    std::shared_ptr<PenObject> m_pen;
    HGDIOBJ m_brushHandle = nullptr;
    std::shared_ptr<BrushObject> m_brush;
    HGDIOBJ m_fontHandle = nullptr;
    std::shared_ptr<FontObject> m_font;

    COLORREF m_textColour = 0x000000;
    COLORREF m_bkColour = 0xFFFFFF;
    int m_bkMode = 2;      // OPAQUE
    int m_rop2 = 13;       // R2_COPYPEN
    int m_mapMode = 1;     // MM_TEXT
    int m_stretchMode = 1; // BLACKONWHITE
    UINT m_textAlign = 0;
    POINT m_windowOrg{0, 0};
    POINT m_viewportOrg{0, 0};
    POINT m_current{0, 0};
    POINT m_brushOrg{0, 0};

private:
    void FillBoxUnclipped(const RECT& box, const Ink& ink);

    Region m_clip;
    bool m_clipValid = false;
};

// Narrows the application clip to a logical rectangle for the life of the object (text drawn
// into DrawText's rectangle or ExtTextOut's clipping rectangle).
class TemporaryClip {
public:
    TemporaryClip(DeviceContext& c, const RECT& logical);
    ~TemporaryClip();
    TemporaryClip(const TemporaryClip&) = delete;
    TemporaryClip& operator=(const TemporaryClip&) = delete;

private:
    DeviceContext& m_context;
    bool m_hadClip;
    Region m_saved;
};
