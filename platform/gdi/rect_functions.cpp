/*
 * Plain arithmetic on rectangles held by the caller, without shared state. A null pointer makes
 * these functions return FALSE and write nothing, except that IsRectEmpty counts it as empty. The
 * combining functions rely on IsRectEmpty, and SubtractRect is built on IntersectRect.
 */
#include "platform/gdi/rect_functions.h"

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT destination, const RECT* source) {
    if (!destination || !source) {
        return FALSE;
    }
    *destination = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

// Compares coordinates, so two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

// Negative amounts shrink: dx = -3 turns 0..10 into 3..7. Shrinking too far inverts the rectangle
// (-6 gives 6..4), which IsRectEmpty then reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) {
        return FALSE;
    }
    *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) {
        return FALSE;
    }
    *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) {
        return FALSE;
    }
    // Worked out in a local first, so destination may be the same rectangle as a or b.
    const RECT result{std::max(a->left, b->left), std::max(a->top, b->top),
                      std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&result)) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *destination = result;
    return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) {
        return FALSE;
    }
    if (IsRectEmpty(a) && IsRectEmpty(b)) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty source must be left out, since its coordinates would stretch the result: all zeros
    // joined with 10..20 would give 0..20.
    if (IsRectEmpty(a)) {
        *destination = *b;
    } else if (IsRectEmpty(b)) {
        *destination = *a;
    } else {
        *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                            std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}

// The result is a only cut down when b covers a whole side of it; otherwise a itself.
BOOL SubtractRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) {
        return FALSE;
    }
    RECT result = *a;
    RECT common;
    if (IntersectRect(&common, a, b)) {
        // The overlap has the full height of a, so a side can be cut off: 0..10 less 0..4 leaves
        // 4..10. An overlap in the middle touches neither side and changes nothing.
        if (common.top == a->top && common.bottom == a->bottom) {
            if (common.left == a->left) {
                result.left = common.right;
            } else if (common.right == a->right) {
                result.right = common.left;
            }
        } else if (common.left == a->left && common.right == a->right) {
            if (common.top == a->top) {
                result.top = common.bottom;
            } else if (common.bottom == a->bottom) {
                result.bottom = common.top;
            }
        }
    }
    *destination = result;
    // When b covers a completely, the left edge has moved to a's right edge, so the result is
    // empty and the answer FALSE.
    return !IsRectEmpty(&result);
}
