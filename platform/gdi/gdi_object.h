#pragma once

// The objects behind GDI handles and the process-wide table that maps handles to them.
// Internal to the drawing layer.
//
// Locking: every drawing call takes the one drawing lock (DrawingLock) for its whole run.
// Drawing into memory contexts happens on worker threads too (an animation draws its frames
// while the UI thread copies them), and a call touches several objects at once (a blit reads
// one surface and writes another, a bitmap is selected in one context and read through
// another); one lock makes all of that race-free without lock ordering, and the calls are
// short. Objects are held by shared_ptr, so a context keeps drawing with a pen whose handle
// was deleted while selected.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text/font_face.h"

#include <memory>
#include <mutex>
#include <vector>

std::recursive_mutex& DrawingMutex();
using DrawingLock = std::lock_guard<std::recursive_mutex>;

enum class GdiKind {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Dc = OBJ_DC,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
    Icon = 100,
    ImageList = 101,
};

struct GdiObject {
    explicit GdiObject(GdiKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiKind m_kind;
    bool m_stock = false; // stock objects survive DeleteObject
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int m_style = 0; // PS_SOLID, PS_NULL, PS_INSIDEFRAME
    int m_width = 1;
    COLORREF m_colour = 0;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    UINT m_style = 0;                         // BS_SOLID, BS_NULL, BS_PATTERN
    COLORREF m_colour = 0;                    // BS_SOLID
    int m_sysColorIndex = -1;                 // system-colour brushes follow the current scheme
    std::shared_ptr<const Surface> m_pattern; // BS_PATTERN: a copy of the bitmap
    bool m_patternMono = false; // a monochrome pattern takes the text and background colours
    COLORREF Colour() const;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    std::shared_ptr<Surface> m_surface;
    // 1: monochrome, its pixels are exactly black or white; 32: colour.
    int m_bitsPixel = 32;
    bool m_dibSection = false;
    HDC m_selectedInto = nullptr; // a bitmap is selected into one memory context at a time
    bool IsMono() const { return m_bitsPixel == 1; }
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    Region m_region;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONTA m_logFont{};
    // The realised face, made on first use by the text calls (under the drawing lock).
    std::shared_ptr<const FontFace> m_face;
};

// Icons and cursors: a colour image drawn through a monochrome AND mask.
struct IconObject : GdiObject {
    IconObject() : GdiObject(GdiKind::Icon) {}
    bool m_isIcon = true;
    POINT m_hotspot{0, 0};
    std::shared_ptr<Surface> m_colour; // may be null: then the mask is twice as high (AND, XOR)
    std::shared_ptr<Surface> m_mask;
    bool m_colourMono = false;
    int Width() const { return m_mask ? m_mask->Width() : 0; }
    int Height() const { return m_mask ? (m_colour ? m_mask->Height() : m_mask->Height() / 2) : 0; }
};

class DeviceContext;

// The handle table (handle_table.h), under the drawing lock. Its handles lie far above the
// small values that stand for system-colour brushes (colour index + 1). Inserting gives null
// when the table is full.
HANDLE InsertObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> FindObject(HANDLE handle);
std::shared_ptr<GdiObject> RemoveObject(HANDLE handle);

template <class T> std::shared_ptr<T> FindObjectOf(HANDLE handle, GdiKind kind) {
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object || object->m_kind != kind) {
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

inline std::shared_ptr<PenObject> FindPen(HANDLE h) {
    return FindObjectOf<PenObject>(h, GdiKind::Pen);
}
std::shared_ptr<BrushObject> FindBrush(HANDLE h); // knows the colour index + 1 convention
inline std::shared_ptr<FontObject> FindFont(HANDLE h) {
    return FindObjectOf<FontObject>(h, GdiKind::Font);
}
inline std::shared_ptr<BitmapObject> FindBitmap(HANDLE h) {
    return FindObjectOf<BitmapObject>(h, GdiKind::Bitmap);
}
inline std::shared_ptr<RegionObject> FindRegion(HANDLE h) {
    return FindObjectOf<RegionObject>(h, GdiKind::Region);
}
inline std::shared_ptr<IconObject> FindIcon(HANDLE h) {
    return FindObjectOf<IconObject>(h, GdiKind::Icon);
}
DeviceContext* FindDc(HDC dc);

template <class H> H HandleCast(HANDLE handle) {
    return reinterpret_cast<H>(handle);
}

// Stock objects, made on first use.
HGDIOBJ StockObject(int index);

// Monochrome bitmaps and masks keep exactly these two pixel values.
inline constexpr std::uint32_t kMonoBlack = 0xFF000000u;
inline constexpr std::uint32_t kMonoWhite = 0xFFFFFFFFu;
// What a colour becomes when drawn on a monochrome bitmap: the nearer of black and white.
std::uint32_t MonoPixelFromColorRef(COLORREF colour);
