/*
 * Implements the region calls as short operations on reference-counted objects looked up by
 * handle. Creation calls put the edges in order, turn a rectangle or a shape's row spans into a
 * Region and register it as a new object. Calls on one existing region go through WithRegion,
 * which takes the drawing lock and turns an unknown handle into an error code plus a fallback
 * value. CombineRgn and EqualRgn need several handles at once, so they do those steps themselves.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/regions.h"
#include "platform/gdi/shapes.h"

#include <algorithm>

namespace {

// Puts reversed edges in order: (10, 5, 2, 20) becomes left 2, top 5, right 10, bottom 20. The
// widths and heights computed from the result rely on that order.
RECT Normalised(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// Spans count from the box's own corner, so left and top go along to place them: with a box at
// (100, 50), span {1, 2} of row 0 means x 101 to 102 at y 50.
HRGN FromSpans(const RECT& box, const std::vector<Span>& spans) {
    return CreateRgnFromRegion(RegionFromRowSpans(box.left, box.top, spans));
}

// Runs f on the region behind the handle with the drawing lock held throughout, so f may read or
// change it in place. R is deduced from the fallback alone, and f's result is converted to it.
template <class R, class F> R WithRegion(HRGN handle, R fallback, F&& f) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<RegionObject> object = FindRegion(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return fallback;
    }
    return f(object->m_region);
}

} // namespace

HRGN CreateRgnFromRegion(const Region& region) {
    auto object = std::make_shared<RegionObject>();
    object->m_region = region;
    return HandleCast<HRGN>(InsertObject(std::move(object)));
}

// On an unknown handle the output region keeps its old value, so callers must test the result
// first.
bool GetRegionOfHandle(HRGN handle, Region& region) {
    return WithRegion(handle, false, [&](Region& found) {
        region = found;
        return true;
    });
}

bool SetRegionOfHandle(HRGN handle, const Region& region) {
    return WithRegion(handle, false, [&](Region& found) {
        found = region;
        return true;
    });
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return CreateRgnFromRegion(Region(Normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth,
                        int cornerHeight) {
    const RECT box = Normalised(left, top, right, bottom);
    return FromSpans(
        box, RoundRectSpans(box.right - box.left, box.bottom - box.top, cornerWidth, cornerHeight));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    const RECT box = Normalised(left, top, right, bottom);
    return FromSpans(box, EllipseSpans(box.right - box.left, box.bottom - box.top));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Changes the shape inside the existing object, so the handle stays the same.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    return WithRegion(region, FALSE, [&](Region& found) {
        found.SetRect(Normalised(left, top, right, bottom));
        return TRUE;
    });
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode) {
    // One lock covers the three lookups and the write-back, so no operand can change in between.
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<RegionObject> target = FindRegion(destination);
    std::shared_ptr<RegionObject> first = FindRegion(a);
    // RGN_COPY has no second operand. Reusing the first lets b be null or stale without failing
    // the check below.
    std::shared_ptr<RegionObject> second = mode == RGN_COPY ? first : FindRegion(b);
    if (!target || !first || !second) {
        SetLastError(ERROR_INVALID_HANDLE);
        return RGN_ERROR;
    }
    // The work is done on a copy because the destination may also be a or b, and so that an
    // unknown mode leaves the destination as it was.
    Region result(first->m_region);
    switch (mode) {
    case RGN_AND:
        result.Intersect(second->m_region);
        break;
    case RGN_OR:
        result.Unite(second->m_region);
        break;
    case RGN_XOR:
        result.Xor(second->m_region);
        break;
    case RGN_DIFF:
        result.Subtract(second->m_region);
        break;
    case RGN_COPY:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return RGN_ERROR;
    }
    target->m_region = std::move(result);
    return target->m_region.Type();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    return WithRegion(region, RGN_ERROR, [&](Region& found) {
        found.Translate(dx, dy);
        return found.Type();
    });
}

int GetRgnBox(HRGN region, LPRECT rect) {
    return WithRegion(region, RGN_ERROR, [&](Region& found) {
        // The box is optional; with a null rect the caller still gets the region's type.
        if (rect) {
            *rect = found.Bounds();
        }
        return found.Type();
    });
}

BOOL PtInRegion(HRGN region, int x, int y) {
    return WithRegion(region, FALSE,
                      [&](Region& found) { return found.Contains(x, y) ? TRUE : FALSE; });
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    return WithRegion(region, FALSE, [&](Region& found) {
        // A null rect gives FALSE with no error set. The handle is looked up before this, so a bad
        // one is still reported.
        return rect && found.Overlaps(Normalised(rect->left, rect->top, rect->right, rect->bottom))
                   ? TRUE
                   : FALSE;
    });
}

BOOL EqualRgn(HRGN a, HRGN b) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<RegionObject> first = FindRegion(a);
    std::shared_ptr<RegionObject> second = FindRegion(b);
    if (!first || !second) {
        SetLastError(ERROR_INVALID_HANDLE);
        return RGN_ERROR;
    }
    return first->m_region == second->m_region ? TRUE : FALSE;
}
