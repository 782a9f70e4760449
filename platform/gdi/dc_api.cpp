/*
 * Implements the public device-context calls as thin wrappers over DeviceContext. State calls go
 * through WithDc, which takes the drawing lock, turns the handle into a context and runs a lambda
 * on it, or returns the call's failure value for a bad handle. Setters hand back the value they
 * replace, so a caller can restore it later. Calls that alter the application clip must invalidate
 * the cached combined clip before they read it again through Clip(), because their result is the
 * type of that combined clip.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dc_registry.h"
#include "platform/gdi/system_metrics.h"

namespace {

// Both parameters deduce the same T, so a setter's new value must have exactly the type of the
// field it replaces.
template <class T> T Exchange(T& slot, T value) {
    T previous = slot;
    slot = value;
    return previous;
}

// The pointer to member lets the brush, window and viewport origins share one body. With offset
// set, (x, y) is added: an origin of (10, 20) moved by (5, -5) becomes (15, 15) and previous
// receives (10, 20). The cached clip stays valid because clip regions are kept in device
// coordinates, which these origins do not move.
BOOL SetOrigin(HDC dc, POINT DeviceContext::*member, int x, int y, LPPOINT previous, bool offset) {
    return WithDc(dc, FALSE, [&](DeviceContext& context) {
        POINT& origin = context.*member;
        if (previous) {
            *previous = origin;
        }
        origin = offset ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
        return TRUE;
    });
}

// Applies a logical rectangle to the application clip. On a 100 x 100 bitmap with no clip set and
// zero origins, excluding (0, 0, 50, 100) leaves (50, 0, 100, 100) visible. The result describes
// the combined clip, not the application clip alone.
int ChangeClipRect(HDC dc, int left, int top, int right, int bottom, bool exclude) {
    return WithDc(dc, RGN_ERROR, [&](DeviceContext& context) {
        const POINT a = context.ToDevice(left, top);
        const POINT b = context.ToDevice(right, bottom);
        // The corners may come in either order: with zero origins, (30, 40, 10, 20) becomes (10,
        // 20, 30, 40).
        const RECT rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                        std::max(a.y, b.y)};
        // This also drops the cached clip, so the region must be changed before Clip() is called
        // below; the other order would cache the old shape.
        Region& clip = context.AppClipForChange();
        if (exclude) {
            clip.Subtract(rect);
        } else {
            clip.Intersect(rect);
        }
        return context.Clip().Type();
    });
}

} // namespace

// The given context is only checked for existence; nothing is taken over from it. CreateDcObject
// takes the drawing lock again, so the mutex has to allow nested locking by one thread.
HDC CreateCompatibleDC(HDC dc) {
    DrawingLock lock(DrawingMutex());
    if (dc && !FindDc(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return CreateDcObject(DeviceContext::Type::Memory);
}

// The lock is taken inside DeleteDcObject. A handle of another kind, such as a pen, fails just
// like an unknown one.
BOOL DeleteDC(HDC dc) {
    if (!DeleteDcObject(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Takes no lock itself, so the caller must already hold the drawing lock, as WithDc does.
int SelectClipRgnLocked(DeviceContext& context, HRGN region);

// Dispatches on the kind stored in the object, not on the handle's static type.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return WithDc(dc, HGDIOBJ{}, [&](DeviceContext& context) -> HGDIOBJ {
        std::shared_ptr<GdiObject> found = FindObject(object);
        if (!found) {
            // A brush given as colour index + 1 is a brush too.
            if (FindBrush(object)) {
                // The handle is passed on unchanged, so a later selection returns the same colour
                // index + 1 value as the previous brush.
                return context.SelectBrush(object);
            }
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        switch (found->m_kind) {
        case GdiKind::Pen:
            return context.SelectPen(object);
        case GdiKind::Brush:
            return context.SelectBrush(object);
        case GdiKind::Font:
            return context.SelectFont(object);
        case GdiKind::Bitmap:
            return context.SelectBitmap(object);
        case GdiKind::Region:
            // A region has no previous handle to return. Its int type is widened through INT_PTR
            // to pointer size before it is put in the handle.
            return reinterpret_cast<HGDIOBJ>(
                static_cast<INT_PTR>(SelectClipRgnLocked(context, HandleCast<HRGN>(object))));
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
    });
}
// The cast picks the HGDIOBJ overload; without it this function would call itself.
HGDIOBJ SelectObject(HDC dc, HPEN pen) {
    return SelectObject(dc, HandleCast<HGDIOBJ>(pen));
}
HGDIOBJ SelectObject(HDC dc, HBRUSH brush) {
    return SelectObject(dc, HandleCast<HGDIOBJ>(brush));
}
HGDIOBJ SelectObject(HDC dc, HFONT font) {
    return SelectObject(dc, HandleCast<HGDIOBJ>(font));
}
HGDIOBJ SelectObject(HDC dc, HBITMAP bitmap) {
    return SelectObject(dc, HandleCast<HGDIOBJ>(bitmap));
}

// Returns the handle as it was selected. The bitmap handle is null while no bitmap is selected.
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    return WithDc(dc, HGDIOBJ{}, [&](DeviceContext& context) -> HGDIOBJ {
        switch (type) {
        case OBJ_PEN:
            return context.m_penHandle;
        case OBJ_BRUSH:
            return context.m_brushHandle;
        case OBJ_FONT:
            return context.m_fontHandle;
        case OBJ_BITMAP:
            return context.m_bitmapHandle;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    });
}

// The mask clears the top byte, so a stored colour can never equal CLR_INVALID and be mistaken for
// a failure: 0x02FF0000 is kept as 0x00FF0000.
COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return WithDc(dc, CLR_INVALID,
                  [&](DeviceContext& c) { return Exchange(c.m_textColour, colour & 0x00FFFFFFu); });
}
COLORREF GetTextColor(HDC dc) {
    return WithDc(dc, CLR_INVALID, [](DeviceContext& c) { return c.m_textColour; });
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return WithDc(dc, CLR_INVALID,
                  [&](DeviceContext& c) { return Exchange(c.m_bkColour, colour & 0x00FFFFFFu); });
}
COLORREF GetBkColor(HDC dc) {
    return WithDc(dc, CLR_INVALID, [](DeviceContext& c) { return c.m_bkColour; });
}
// The mode is checked before the handle, so a bad mode reports ERROR_INVALID_PARAMETER even when
// dc is bad too. Zero is free to mean failure since neither mode has that value.
int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDc(dc, 0, [&](DeviceContext& c) { return Exchange(c.m_bkMode, mode); });
}
int GetBkMode(HDC dc) {
    return WithDc(dc, 0, [](DeviceContext& c) { return c.m_bkMode; });
}
// ApplyRop2 uses the code minus one as a four-bit table, so the range must hold here: 17 would
// wrap to table 0 and act as R2_BLACK.
int SetROP2(HDC dc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDc(dc, 0, [&](DeviceContext& c) { return Exchange(c.m_rop2, rop2); });
}
int GetROP2(HDC dc) {
    return WithDc(dc, 0, [](DeviceContext& c) { return c.m_rop2; });
}
// Every mode stretches by nearest pixel; the mode is kept for callers that read it back.
int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDc(dc, 0, [&](DeviceContext& c) { return Exchange(c.m_stretchMode, mode); });
}
int GetStretchBltMode(HDC dc) {
    return WithDc(dc, 0, [](DeviceContext& c) { return c.m_stretchMode; });
}
// The flags are stored unchecked. Failure is GDI_ERROR rather than 0, because 0 is a valid
// alignment (left and top).
UINT SetTextAlign(HDC dc, UINT align) {
    return WithDc(dc, static_cast<UINT>(GDI_ERROR),
                  [&](DeviceContext& c) { return Exchange(c.m_textAlign, align); });
}
UINT GetTextAlign(HDC dc) {
    return WithDc(dc, static_cast<UINT>(GDI_ERROR), [](DeviceContext& c) { return c.m_textAlign; });
}
// Moves the point from which BrushInk tiles pattern brushes; solid brushes are unaffected.
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return SetOrigin(dc, &DeviceContext::m_brushOrg, x, y, previous, false);
}

// The handle is checked first here, so a bad dc gives ERROR_INVALID_HANDLE whatever the mode.
int SetMapMode(HDC dc, int mode) {
    return WithDc(dc, 0, [&](DeviceContext& c) {
        if (mode != MM_TEXT) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return 0;
        }
        return Exchange(c.m_mapMode, mode);
    });
}
int GetMapMode(HDC dc) {
    return WithDc(dc, 0, [](DeviceContext& c) { return c.m_mapMode; });
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return SetOrigin(dc, &DeviceContext::m_windowOrg, x, y, previous, false);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
    return SetOrigin(dc, &DeviceContext::m_windowOrg, dx, dy, previous, true);
}
// A null origin is accepted and still gives TRUE, so success says only that the context exists.
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        if (origin) {
            *origin = c.m_windowOrg;
        }
        return TRUE;
    });
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return SetOrigin(dc, &DeviceContext::m_viewportOrg, x, y, previous, false);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
    return SetOrigin(dc, &DeviceContext::m_viewportOrg, dx, dy, previous, true);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        if (origin) {
            *origin = c.m_viewportOrg;
        }
        return TRUE;
    });
}
// Converts in place. A null array or a count of zero or less changes nothing and still succeeds.
BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        for (int i = 0; points && i < count; ++i) {
            points[i] = c.ToDevice(points[i].x, points[i].y);
        }
        return TRUE;
    });
}
BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        for (int i = 0; points && i < count; ++i) {
            points[i] = c.ToLogical(points[i].x, points[i].y);
        }
        return TRUE;
    });
}
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        if (position) {
            *position = c.m_current;
        }
        return TRUE;
    });
}

// Clip() is in surface coordinates, so the device origin is subtracted before the conversion to
// logical units. With a device origin of (100, 50) and zero window and viewport origins, a box of
// (110, 60, 200, 150) is reported as (10, 10, 100, 100). The box of an empty clip is not shifted.
int GetClipBox(HDC dc, LPRECT rect) {
    return WithDc(dc, RGN_ERROR, [&](DeviceContext& c) {
        const Region& clip = c.Clip();
        if (rect) {
            RECT box = clip.Bounds();
            if (!clip.IsEmpty()) {
                const POINT a =
                    c.ToLogical(box.left - c.m_deviceOrigin.x, box.top - c.m_deviceOrigin.y);
                const POINT b =
                    c.ToLogical(box.right - c.m_deviceOrigin.x, box.bottom - c.m_deviceOrigin.y);
                box = RECT{a.x, a.y, b.x, b.y};
            }
            *rect = box;
        }
        return clip.Type();
    });
}
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    return ChangeClipRect(dc, left, top, right, bottom, true);
}
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    return ChangeClipRect(dc, left, top, right, bottom, false);
}

// A null region removes the application clip; the surface bounds and any system clip still apply.
// An unknown handle returns before anything is changed, so the old clip survives.
int SelectClipRgnLocked(DeviceContext& context, HRGN region) {
    if (!region) {
        context.m_hasAppClip = false;
        context.m_appClip.Clear();
    } else {
        std::shared_ptr<RegionObject> object = FindRegion(region);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return RGN_ERROR;
        }
        // The region is copied, so later changes to the caller's region do not reach the context.
        context.m_appClip = object->m_region;
        context.m_hasAppClip = true;
    }
    context.InvalidateClip();
    return context.Clip().Type();
}

int SelectClipRgn(HDC dc, HRGN region) {
    return WithDc(dc, RGN_ERROR, [&](DeviceContext& c) { return SelectClipRgnLocked(c, region); });
}

// The offset is in device units and moves the application clip only. Without one there is nothing
// to move, and the current type is returned.
int OffsetClipRgn(HDC dc, int dx, int dy) {
    return WithDc(dc, RGN_ERROR, [&](DeviceContext& c) {
        if (c.m_hasAppClip) {
            c.m_appClip.Translate(dx, dy);
            c.InvalidateClip();
        }
        return c.Clip().Type();
    });
}

// The region must already exist, since its contents are replaced. When the result is 0 it is left
// untouched, so callers must check the result before using it.
int GetClipRgn(HDC dc, HRGN region) {
    return WithDc(dc, -1, [&](DeviceContext& c) {
        std::shared_ptr<RegionObject> object = FindRegion(region);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return -1;
        }
        if (!c.m_hasAppClip) {
            return 0;
        }
        object->m_region = c.m_appClip;
        return 1;
    });
}

// The point goes all the way to surface coordinates because that is the space the combined clip is
// kept in.
BOOL PtVisible(HDC dc, int x, int y) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        const POINT p = c.ToSurface(x, y);
        return c.IsVisible(p.x, p.y) ? TRUE : FALSE;
    });
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        return rect && c.Clip().Overlaps(c.ToSurface(*rect)) ? TRUE : FALSE;
    });
}

// The answers describe the screen, whichever context is asked; the context only has to exist.
int GetDeviceCaps(HDC dc, int index) {
    return WithDc(dc, 0, [&](DeviceContext& c) {
        switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case HORZRES:
            return GetSystemMetrics(SM_CXSCREEN);
        case VERTRES:
            return GetSystemMetrics(SM_CYSCREEN);
        case HORZSIZE: // millimetres at 96 dots per inch
            // 25.4 mm per inch over 96 dots is 254 / 960. Multiplying first keeps the precision in
            // integers: 1920 pixels give 508 mm.
            return GetSystemMetrics(SM_CXSCREEN) * 254 / 960;
        case VERTSIZE:
            return GetSystemMetrics(SM_CYSCREEN) * 254 / 960;
        case RASTERCAPS:
            return RC_BITBLT | RC_STRETCHBLT;
        case COLORRES:
            return 24;
        case DRIVERVERSION:
            return 0x4000;
        default:
            (void)c;
            return 0;
        }
    });
}

// The values of GdiKind below 100 double as the OBJ_ codes and are returned as they are; higher
// ones give 0 without setting an error. Contexts are split further into screen and memory ones.
DWORD GetObjectType(HGDIOBJ object) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<GdiObject> found = FindObject(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (found->m_kind == GdiKind::Dc) {
        // The kind was checked under the same lock, so the lookup finds the context.
        DeviceContext* context = FindDc(HandleCast<HDC>(object));
        return context->m_type == DeviceContext::Type::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    const int kind = static_cast<int>(found->m_kind);
    return kind < 100 ? static_cast<DWORD>(kind) : 0;
}
