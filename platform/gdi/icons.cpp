/*
 * Turns pairs of surfaces into icon objects behind handles, gives copies of them back as bitmaps,
 * and draws them. Cursors are the same objects with m_isIcon false. CreateIconIndirect copies and
 * normalises the caller's bitmaps, then passes them to CreateIconFromSurfaces, which insists on a
 * mask but accepts a missing colour surface. Drawing goes through DrawIconEx, which describes the
 * icon as a MaskedImage and leaves the pixels to DrawMaskedImage.
 */
#include "platform/gdi/icons.h"

#include "platform/gdi/bitmap_util.h"
#include "platform/gdi/dc_registry.h"
#include "platform/gdi/masked_draw.h"
#include "platform/gdi/system_metrics.h"

// Takes over both surfaces without copying, so the caller must not go on changing them.
// CreateIconIndirect calls this with the drawing lock held.
HICON CreateIconFromSurfaces(std::shared_ptr<Surface> colour, std::shared_ptr<Surface> mask,
                             bool isIcon, POINT hotspot) {
    if (!mask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_shared<IconObject>();
    icon->m_colour = std::move(colour);
    icon->m_mask = std::move(mask);
    icon->m_isIcon = isIcon;
    icon->m_hotspot = hotspot;
    return HandleCast<HICON>(InsertObject(std::move(icon)));
}

HICON CreateIconIndirect(PICONINFO info) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<BitmapObject> mask = info ? FindBitmap(info->hbmMask) : nullptr;
    std::shared_ptr<BitmapObject> colour = info ? FindBitmap(info->hbmColor) : nullptr;
    // A null info leaves mask null, so the test stops before info is dereferenced. A missing
    // colour bitmap is fine, but a colour handle that finds no bitmap is an error.
    if (!mask || (info->hbmColor && !colour)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto maskCopy = std::make_shared<Surface>(*mask->m_surface);
    // The mask is combined bit by bit with the destination, so a grey value would keep only some
    // bits of each colour. Rounding each pixel to kMonoBlack or kMonoWhite makes it fully draw or
    // fully keep.
    if (!mask->IsMono()) {
        for (int y = 0; y < maskCopy->Height(); ++y) {
            for (int x = 0; x < maskCopy->Width(); ++x) {
                maskCopy->SetPixel(x, y,
                                   MonoPixelFromColorRef(ColorRefFromPixel(maskCopy->Pixel(x, y))));
            }
        }
    }
    auto colourCopy = colour ? std::make_shared<Surface>(*colour->m_surface) : nullptr;
    // Must be worked out before the surfaces are moved away below. For an icon it is the centre: a
    // 32x64 mask without colour holds two 32-row halves, giving (16, 16).
    const POINT hotspot =
        info->fIcon ? POINT{maskCopy->Width() / 2,
                            (colour ? maskCopy->Height() : maskCopy->Height() / 2) / 2}
                    : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    HICON icon = CreateIconFromSurfaces(std::move(colourCopy), std::move(maskCopy),
                                        info->fIcon != FALSE, hotspot);
    FindIcon(icon)->m_colourMono = colour && colour->IsMono();
    return icon;
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<IconObject> object = FindIcon(icon);
    if (!object || !info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->fIcon = object->m_isIcon ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(object->m_hotspot.x);
    info->yHotspot = static_cast<DWORD>(object->m_hotspot.y);
    // A colourless icon gives back its double-height mask and a null hbmColor, a pair
    // CreateIconIndirect accepts again.
    info->hbmMask = NewBitmapFromSurface(std::make_shared<Surface>(*object->m_mask), 1);
    info->hbmColor = object->m_colour
                         ? NewBitmapFromSurface(std::make_shared<Surface>(*object->m_colour),
                                                object->m_colourMono ? 1 : 32)
                         : nullptr;
    return TRUE;
}

HICON CopyIcon(HICON icon) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<IconObject> object = FindIcon(icon);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Copies the object but not its surfaces: both icons point at the same pixels, so code that
    // edits an icon's surface in place would change its copies too. Destroying either handle
    // leaves the other usable.
    return HandleCast<HICON>(InsertObject(std::make_shared<IconObject>(*object)));
}

BOOL DestroyIcon(HICON icon) {
    DrawingLock lock(DrawingMutex());
    // Checks the kind first, so a pen or bitmap handle passed by mistake is not removed from the
    // shared table.
    if (!FindIcon(icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RemoveObject(icon);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) {
    return DestroyIcon(cursor);
}

SIZE GetIconSize(HICON icon) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<IconObject> object = FindIcon(icon);
    return object ? SIZE{object->Width(), object->Height()} : SIZE{0, 0};
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<IconObject> object = FindIcon(icon);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        const int width = object->Width();
        const int height = object->Height();
        // Width and height are defaulted separately: cx 0 with cy 48 on a 32x32 icon draws 32x48.
        if (cx == 0) {
            cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : width;
        }
        if (cy == 0) {
            cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : height;
        }
        MaskedImage image;
        image.sw = width;
        image.sh = height;
        if (flags & DI_MASK) {
            image.mask = object->m_mask.get();
        }
        if (flags & DI_IMAGE) {
            // Without a colour surface the XOR half of the mask serves as the image, starting at
            // row height: row 32 of a 32x64 mask.
            image.colour = object->m_colour ? object->m_colour.get() : object->m_mask.get();
            image.colourY = object->m_colour ? 0 : height;
        }
        const POINT at = c.ToSurface(x, y);
        DrawMaskedImage(c, RECT{at.x, at.y, at.x + cx, at.y + cy}, image);
        return TRUE;
    });
}
