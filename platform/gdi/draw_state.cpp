/*
 * Draws an icon, bitmap or text either as it is or flattened to a single colour. DrawStateA first
 * measures the image, which also proves that an icon or bitmap handle resolves, then settles the
 * drawn size and picks a state. The disabled and mono states turn the image into a map of one
 * coverage byte per pixel and blend a colour through it; the normal state copies icons and bitmaps
 * directly and uses the map for text. The later helpers look handles up again without a null
 * check, so measuring has to come first.
 */
#include "platform/gdi/draw_state.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dc_registry.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/masked_draw.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/text_coverage.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Rows are packed without padding, so pixel (x, y) is at y * width + x.
struct Shape {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // 255: part of the image
};

std::string_view TextOf(LPARAM data, WPARAM extra) {
    const char* text = reinterpret_cast<const char*>(data);
    if (!text) {
        return {};
    }
    return std::string_view(text, extra ? extra : std::strlen(text));
}

// Returns false for a handle that is not found and for a type outside the four cases, DST_COMPLEX
// included. Text succeeds even when it is null or empty.
bool ImageSize(DeviceContext& c, UINT type, LPARAM data, WPARAM extra, SIZE& size) {
    switch (type) {
    case DST_ICON: {
        std::shared_ptr<IconObject> icon = FindIcon(reinterpret_cast<HANDLE>(data));
        size = icon ? SIZE{icon->Width(), icon->Height()} : SIZE{0, 0};
        return icon != nullptr;
    }
    case DST_BITMAP: {
        std::shared_ptr<BitmapObject> bitmap = FindBitmap(reinterpret_cast<HANDLE>(data));
        size = bitmap ? SIZE{bitmap->m_surface->Width(), bitmap->m_surface->Height()} : SIZE{0, 0};
        return bitmap != nullptr;
    }
    case DST_TEXT:
    case DST_PREFIXTEXT:
        // With no coverage buffer the renderer is called for the size alone.
        RenderTextCoverage(c, TextOf(data, extra), type == DST_PREFIXTEXT, size, nullptr, 0, 0);
        return true;
    default:
        return false;
    }
}

// Needs a positive width and height. The map has the requested size, not the image's: pixels
// beyond the image stay 0 and image pixels beyond the map are dropped, so a 16x16 icon asked for
// at 20x10 can mark columns 0 to 15 of ten rows.
Shape ShapeOf(DeviceContext& c, UINT type, LPARAM data, WPARAM extra, int width, int height) {
    Shape shape;
    shape.width = width;
    shape.height = height;
    shape.coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    auto mark = [&](const Surface& surface, int rowOffset, auto&& inked) {
        for (int y = 0; y < std::min(height, surface.Height() - rowOffset); ++y) {
            for (int x = 0; x < std::min(width, surface.Width()); ++x) {
                if (inked(surface.Pixel(x, y + rowOffset))) {
                    shape.coverage[static_cast<std::size_t>(y * width + x)] = 255;
                }
            }
        }
    };
    if (type == DST_ICON) {
        std::shared_ptr<IconObject> icon = FindIcon(reinterpret_cast<HANDLE>(data));
        mark(*icon->m_mask, 0, [](std::uint32_t p) { return (p & 0xFFFFFFu) == 0; });
    } else if (type == DST_BITMAP) {
        std::shared_ptr<BitmapObject> bitmap = FindBitmap(reinterpret_cast<HANDLE>(data));
        mark(*bitmap->m_surface, 0, [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0xFFFFFFu; });
    } else {
        SIZE size{};
        RenderTextCoverage(c, TextOf(data, extra), type == DST_PREFIXTEXT, size, &shape.coverage,
                           width, height);
    }
    return shape;
}

void PaintShape(DeviceContext& c, const Shape& shape, POINT at, COLORREF colour) {
    const POINT s = c.ToSurface(at.x, at.y);
    for (int y = 0; y < shape.height; ++y) {
        c.BlendCoverage(s.x, s.y + y,
                        shape.coverage.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.width),
                        shape.width, colour);
    }
}

// Normal state: the image as it is, within cx x cy.
void DrawNormal(DeviceContext& c, UINT type, LPARAM data, WPARAM extra, int x, int y, int cx,
                int cy) {
    if (type == DST_ICON) {
        std::shared_ptr<IconObject> icon = FindIcon(reinterpret_cast<HANDLE>(data));
        MaskedImage image;
        image.mask = icon->m_mask.get();
        // An icon without a colour surface takes its colour from the mask surface, starting
        // Height() rows down: for 32 rows, from row 32.
        image.colour = icon->m_colour ? icon->m_colour.get() : icon->m_mask.get();
        image.colourY = icon->m_colour ? 0 : icon->Height();
        image.sw = std::min(cx, icon->Width());
        image.sh = std::min(cy, icon->Height());
        const POINT s = c.ToSurface(x, y);
        DrawMaskedImage(c, RECT{s.x, s.y, s.x + image.sw, s.y + image.sh}, image);
    } else if (type == DST_BITMAP) {
        HDC memory = CreateCompatibleDC(c.m_handle);
        HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(data));
        SetBkColor(memory, RGB(255, 255, 255));
        // BitBlt takes logical coordinates, so x and y go in unmapped, unlike the icon branch,
        // which converts them itself.
        BitBlt(c.m_handle, x, y, cx, cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else {
        PaintShape(c, ShapeOf(c, type, data, extra, cx, cy), POINT{x, y}, c.m_textColour);
    }
}

} // namespace

BOOL DrawStateA(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM extra, int x,
                int y, int cx, int cy, UINT flags) {
    (void)callback;
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        const UINT type = flags & 0x000Fu;
        SIZE size{};
        if (!ImageSize(c, type, data, extra, size)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Each zero extent is replaced on its own, so a caller may clip the width and keep the
        // image's height.
        if (cx == 0) {
            cx = size.cx;
        }
        if (cy == 0) {
            cy = size.cy;
        }
        if (cx <= 0 || cy <= 0) {
            return TRUE;
        }
        if (flags & DSS_DISABLED) {
            const Shape shape = ShapeOf(c, type, data, extra, cx, cy);
            // The highlight must go first: the shadow then covers it wherever the two overlap,
            // leaving a light rim at the lower right. DSS_DISABLED is tested before DSS_MONO, so
            // with both set the brush is ignored.
            PaintShape(c, shape, POINT{x + 1, y + 1}, GetSysColor(COLOR_3DHILIGHT));
            PaintShape(c, shape, POINT{x, y}, GetSysColor(COLOR_3DSHADOW));
        } else if (flags & DSS_MONO) {
            std::shared_ptr<BrushObject> fill = brush ? FindBrush(brush) : nullptr;
            PaintShape(c, ShapeOf(c, type, data, extra, cx, cy), POINT{x, y},
                       fill ? fill->Colour() : c.m_textColour);
        } else {
            DrawNormal(c, type, data, extra, x, y, cx, cy);
        }
        return TRUE;
    });
}
