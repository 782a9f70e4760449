/*
 * Keeps the state of a drawing context and turns it into pixels on a 32-bit surface. Creation,
 * lookup and deletion tie a handle to its context. For fills, a pen or brush is resolved into an
 * Ink, FillBox cuts the box against the combined clip and FillBoxUnclipped writes the words; text
 * coverage takes its own path through BlendCoverage. The combined clip is cached, so a change to
 * the surface or to a clip must be followed by InvalidateClip. FindDc and the context's methods
 * take no lock and rely on the caller holding it.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/dc_registry.h"

#include <algorithm>
#include <cwchar>

namespace {

// The object table holds this wrapper, which owns the context; the context dies with the last
// reference to the wrapper.
struct DcObject : GdiObject {
    DcObject() : GdiObject(GdiKind::Dc) {}
    std::unique_ptr<DeviceContext> m_dc;
};

// Rectangles that do not meet give an inverted result, which IsEmpty catches: spans 0 to 10 and 20
// to 30 yield left 20 and right 10.
RECT Intersection(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Mixes the three colour channels and forces the top byte to 0xFF. For d = 0, s = 255, alpha =
// 128, v is 32768, and (32768 + 128) >> 8 gives 128.
std::uint32_t Blend(std::uint32_t destination, std::uint32_t source, unsigned alpha) {
    auto channel = [&](int shift) {
        const unsigned d = (destination >> shift) & 0xFFu;
        const unsigned s = (source >> shift) & 0xFFu;
        // Rounded d + (s - d) * alpha / 255 without a division.
        const unsigned v = d * (255u - alpha) + s * alpha + 128u;
        return ((v + (v >> 8)) >> 8) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

} // namespace

// Binary raster operations: the code minus one is a truth table over the pen (P) and the
// destination (D), bit (P << 1 | D); evaluated on all bits at once.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t destination) {
    // R2_COPYPEN is 13, so its table is 12 (binary 1100): the two pen terms combine to the pen
    // itself. R2_XORPEN is 7, table 6 (0110), which leaves the bits where pen and destination
    // differ.
    const unsigned table = static_cast<unsigned>(rop2 - 1) & 0xFu;
    std::uint32_t result = 0;
    if (table & 1u) {
        result |= ~pen & ~destination;
    }
    if (table & 2u) {
        result |= ~pen & destination;
    }
    if (table & 4u) {
        result |= pen & ~destination;
    }
    if (table & 8u) {
        result |= pen & destination;
    }
    // The inverted terms would otherwise clear the top byte, which stays 0xFF in every result.
    return result | 0xFF000000u;
}

// The handle has to exist before the context, because the constructor marks and compares bitmaps
// by it. The lock is held over both steps so that no other thread holding it finds the wrapper
// while m_dc is still null.
HDC CreateDcObject(DeviceContext::Type type) {
    auto object = std::make_shared<DcObject>();
    DrawingLock lock(DrawingMutex());
    HDC handle = HandleCast<HDC>(InsertObject(object));
    if (handle == nullptr) {
        return nullptr;
    }
    object->m_dc = std::make_unique<DeviceContext>(type, handle);
    return handle;
}

// The raw pointer is kept alive only by the object table once this returns, so it may be used only
// while the drawing lock is held and the handle has not been deleted.
DeviceContext* FindDc(HDC dc) {
    std::shared_ptr<GdiObject> object = FindObject(dc);
    if (!object || object->m_kind != GdiKind::Dc) {
        return nullptr;
    }
    return static_cast<DcObject*>(object.get())->m_dc.get();
}

bool DeleteDcObject(HDC dc) {
    DrawingLock lock(DrawingMutex());
    DeviceContext* context = FindDc(dc);
    if (!context) {
        return false;
    }
    // Clears the bitmap's mark first; otherwise it would keep naming a deleted context and could
    // not be selected into another one.
    context->ReleaseBitmap();
    RemoveObject(dc);
    return true;
}

// SelectBitmap reads m_type and m_handle, so both are set before the body runs. Other context
// types start without a surface, and their clip is empty until they get one.
DeviceContext::DeviceContext(Type type, HDC handle) : m_type(type), m_handle(handle) {
    SelectPen(StockObject(BLACK_PEN));
    SelectBrush(StockObject(WHITE_BRUSH));
    SelectFont(StockObject(SYSTEM_FONT));
    if (type == Type::Memory) {
        SelectBitmap(DefaultBitmap());
    }
}

// The lookup comes first, so a failed selection keeps the old pen. The shared pointer keeps the
// pen usable even if its handle is removed from the table.
HGDIOBJ DeviceContext::SelectPen(HGDIOBJ handle) {
    std::shared_ptr<PenObject> pen = FindPen(handle);
    if (!pen) {
        return nullptr;
    }
    HGDIOBJ previous = m_penHandle;
    m_penHandle = handle;
    m_pen = std::move(pen);
    return previous;
}

// FindBrush also accepts colour index + 1 values, so the stored handle need not name an object in
// the table.
HGDIOBJ DeviceContext::SelectBrush(HGDIOBJ handle) {
    std::shared_ptr<BrushObject> brush = FindBrush(handle);
    if (!brush) {
        return nullptr;
    }
    HGDIOBJ previous = m_brushHandle;
    m_brushHandle = handle;
    m_brush = std::move(brush);
    return previous;
}

HGDIOBJ DeviceContext::SelectFont(HGDIOBJ handle) {
    std::shared_ptr<FontObject> font = FindFont(handle);
    if (!font) {
        return nullptr;
    }
    HGDIOBJ previous = m_fontHandle;
    m_fontHandle = handle;
    m_font = std::move(font);
    return previous;
}

// Only memory contexts take bitmaps, and a bitmap lives in one memory context at a time.
HGDIOBJ DeviceContext::SelectBitmap(HGDIOBJ handle) {
    if (m_type != Type::Memory) {
        return nullptr;
    }
    std::shared_ptr<BitmapObject> bitmap = FindBitmap(handle);
    if (!bitmap || (bitmap->m_selectedInto && bitmap->m_selectedInto != m_handle)) {
        return nullptr;
    }
    // Must be read before ReleaseBitmap, which sets m_bitmapHandle to null.
    HGDIOBJ previous = m_bitmapHandle;
    ReleaseBitmap();
    // Stock bitmaps are never marked, so many memory contexts can hold the same one at once.
    if (!bitmap->m_stock) {
        bitmap->m_selectedInto = m_handle;
    }
    m_bitmapHandle = handle;
    m_surface = bitmap->m_surface;
    m_bitmap = std::move(bitmap);
    InvalidateClip();
    return previous;
}

// Only a mark naming this context is cleared. Without a surface the clip becomes empty, which
// keeps later drawing from reaching the null surface.
void DeviceContext::ReleaseBitmap() {
    if (m_bitmap && m_bitmap->m_selectedInto == m_handle) {
        m_bitmap->m_selectedInto = nullptr;
    }
    m_bitmap.reset();
    m_bitmapHandle = nullptr;
    m_surface.reset();
    InvalidateClip();
}

RECT DeviceContext::ToSurface(const RECT& rect) const {
    const POINT a = ToSurface(rect.left, rect.top);
    const POINT b = ToSurface(rect.right, rect.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

// Rebuilds the cached clip when needed as surface bounds, cut by the system clip, cut by the
// application clip. The first two are in surface coordinates.
const Region& DeviceContext::Clip() {
    if (!m_clipValid) {
        const Surface* surface = m_surface.get();
        m_clip = surface ? Region(RECT{0, 0, surface->Width(), surface->Height()}) : Region();
        if (m_hasSystemClip) {
            m_clip.Intersect(m_systemClip);
        }
        if (m_hasAppClip) {
            // The device origin is applied to a copy; translating m_appClip itself would shift it
            // again at each rebuild.
            Region app(m_appClip);
            app.Translate(m_deviceOrigin.x, m_deviceOrigin.y);
            m_clip.Intersect(app);
        }
        m_clipValid = true;
    }
    return m_clip;
}

// With no clip set, starts from a region covering everything, so that intersecting gives the
// rectangle itself and subtracting gives all but the rectangle. Callers must finish their change
// before the next Clip().
Region& DeviceContext::AppClipForChange() {
    if (!m_hasAppClip) {
        m_appClip = Region::Everything();
        m_hasAppClip = true;
    }
    InvalidateClip();
    return m_appClip;
}

// The pixel form follows the destination, so inks must be made for the context they are drawn on.
std::uint32_t DeviceContext::InkPixel(COLORREF colour) const {
    return IsMono() ? MonoPixelFromColorRef(colour) : PixelFromColorRef(colour);
}

Ink DeviceContext::SolidInk(COLORREF colour) const {
    Ink ink;
    ink.pixel = InkPixel(colour);
    ink.rop2 = m_rop2;
    return ink;
}

// Only the pen's style and colour reach the ink; a missing or null pen gives one that draws
// nothing.
Ink DeviceContext::PenInk() const {
    if (!m_pen || m_pen->m_style == PS_NULL) {
        Ink ink;
        ink.none = true;
        return ink;
    }
    return SolidInk(m_pen->m_colour);
}

Ink DeviceContext::BrushInk() const {
    if (!m_brush) {
        Ink ink;
        ink.none = true;
        return ink;
    }
    return BrushInk(*m_brush);
}

// A monochrome pattern draws its black pixels in the text colour and its white ones in the
// background colour, as a monochrome bitmap does when blitted.
Ink DeviceContext::BrushInk(const BrushObject& brush) const {
    Ink ink;
    ink.rop2 = m_rop2;
    if (brush.m_style == BS_NULL) {
        ink.none = true;
    } else if (brush.m_style == BS_PATTERN && brush.m_pattern) {
        // Recolouring works on a copy, so the brush keeps its own pixels and can be used again
        // under other colours. The ink holds the text and background colours of this moment.
        auto pattern = std::make_shared<Surface>(*brush.m_pattern);
        if (brush.m_patternMono) {
            const std::uint32_t fore = InkPixel(m_textColour);
            const std::uint32_t back = InkPixel(m_bkColour);
            for (int y = 0; y < pattern->Height(); ++y) {
                std::uint32_t* row = pattern->Row(y);
                for (int x = 0; x < pattern->Width(); ++x) {
                    row[x] = row[x] == kMonoWhite ? back : fore;
                }
            }
        } else if (IsMono()) {
            for (int y = 0; y < pattern->Height(); ++y) {
                std::uint32_t* row = pattern->Row(y);
                for (int x = 0; x < pattern->Width(); ++x) {
                    row[x] = MonoPixelFromColorRef(ColorRefFromPixel(row[x]));
                }
            }
        }
        ink.pattern = std::move(pattern);
        // FillBoxUnclipped works in surface coordinates, so the device origin is added to the
        // brush origin.
        ink.patternOrigin = {m_brushOrg.x + m_deviceOrigin.x, m_brushOrg.y + m_deviceOrigin.y};
    } else {
        ink.pixel = InkPixel(brush.Colour());
    }
    return ink;
}

void DeviceContext::FillBox(const RECT& box, const Ink& ink) {
    if (ink.none || IsEmpty(box)) {
        return;
    }
    const Region& clip = Clip();
    // One rectangle is handled without the callback. An empty clip has a count of zero and falls
    // through to a loop with nothing to visit.
    if (clip.RectCount() == 1) {
        const RECT part = Intersection(box, clip.Bounds());
        if (!IsEmpty(part)) {
            FillBoxUnclipped(part, ink);
        }
        return;
    }
    clip.ForEachRect([&](const RECT& clipRect) {
        const RECT part = Intersection(box, clipRect);
        if (!IsEmpty(part)) {
            FillBoxUnclipped(part, ink);
        }
    });
}

// The box must be non-empty and lie inside the surface, as neither is checked here. FillBox
// guarantees both, and also that m_surface is set, since without one the clip is empty.
void DeviceContext::FillBoxUnclipped(const RECT& box, const Ink& ink) {
    Surface& surface = *m_surface;
    const auto width = static_cast<std::size_t>(box.right - box.left);
    if (!ink.pattern && ink.rop2 == R2_COPYPEN) {
        // wmemset stores 32-bit words with the C library's widest stores; rows that span the
        // whole surface are one run.
        static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
        const auto value = static_cast<wchar_t>(ink.pixel);
        // One call over all the rows requires each row to start right where the previous one ends,
        // without padding. A 640-wide surface filled from row 10 to 14 is a single run of 2560
        // words.
        if (box.left == 0 && box.right == surface.Width()) {
            std::wmemset(reinterpret_cast<wchar_t*>(surface.Row(box.top)), value,
                         width * static_cast<std::size_t>(box.bottom - box.top));
            return;
        }
        for (int y = box.top; y < box.bottom; ++y) {
            std::wmemset(reinterpret_cast<wchar_t*>(surface.Row(y) + box.left), value, width);
        }
        return;
    }
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint32_t* row = surface.Row(y);
        const std::uint32_t* patternRow = nullptr;
        int patternWidth = 0;
        if (ink.pattern) {
            const int height = ink.pattern->Height();
            // The remainder of a negative number is negative in C++, so the height is added and
            // the remainder taken again: y = 2 with origin 5 and height 8 gives -3, then row 5.
            patternRow = ink.pattern->Row(((y - ink.patternOrigin.y) % height + height) % height);
            patternWidth = ink.pattern->Width();
        }
        for (int x = box.left; x < box.right; ++x) {
            std::uint32_t pen = ink.pixel;
            if (patternRow) {
                pen = patternRow[((x - ink.patternOrigin.x) % patternWidth + patternWidth) %
                                 patternWidth];
            }
            row[x] = ink.rop2 == R2_COPYPEN ? pen : ApplyRop2(ink.rop2, pen, row[x]);
        }
    }
}

// Right and bottom edges are outside, as in the fills.
bool DeviceContext::IsVisible(int x, int y) {
    const Region& clip = Clip();
    return clip.RectCount() == 1 ? x >= clip.Bounds().left && x < clip.Bounds().right &&
                                       y >= clip.Bounds().top && y < clip.Bounds().bottom
                                 : clip.Contains(x, y);
}

// Text coverage arrives in surface coordinates. On a monochrome bitmap a pixel is inked when
// it is at least half covered; elsewhere the colour is blended by coverage.
void DeviceContext::BlendCoverage(int x, int y, const std::uint8_t* coverage, int count,
                                  COLORREF colour) {
    // Also keeps the row pointer below from being taken from a null surface.
    if (!m_surface || count <= 0) {
        return;
    }
    const std::uint32_t pixel = InkPixel(colour);
    const bool mono = IsMono();
    // The raster operation is not applied to text. Partly covered pixels mix with what is already
    // there, so each must be visited once, which relies on the region's rectangles not
    // overlapping.
    Clip().ForEachRect([&](const RECT& clipRect) {
        if (y < clipRect.top || y >= clipRect.bottom) {
            return;
        }
        const int from = std::max(x, clipRect.left);
        const int to = std::min(x + count, clipRect.right);
        std::uint32_t* row = m_surface->Row(y);
        for (int px = from; px < to; ++px) {
            // Coverage is indexed from the unclipped x: a run at x = -3 clipped at 0 starts with
            // coverage[3].
            const unsigned alpha = coverage[px - x];
            if (mono) {
                if (alpha >= 128) {
                    row[px] = pixel;
                }
            } else if (alpha == 255) {
                row[px] = pixel;
            } else if (alpha != 0) {
                row[px] = Blend(row[px], pixel, alpha);
            }
        }
    });
}

// Narrows the application clip for the object's lifetime. The flag and the region are both saved
// first because AppClipForChange may overwrite both.
TemporaryClip::TemporaryClip(DeviceContext& c, const RECT& logical)
    : m_context(c), m_hadClip(c.m_hasAppClip), m_saved(c.m_appClip) {
    const POINT a = c.ToDevice(logical.left, logical.top);
    const POINT b = c.ToDevice(logical.right, logical.bottom);
    c.AppClipForChange().Intersect(RECT{a.x, a.y, b.x, b.y});
}

// Puts back the saved clip, discarding clip changes made in between. The context must outlive this
// object, and nested ones must end in reverse order.
TemporaryClip::~TemporaryClip() {
    m_context.m_hasAppClip = m_hadClip;
    m_context.m_appClip = std::move(m_saved);
    m_context.InvalidateClip();
}
