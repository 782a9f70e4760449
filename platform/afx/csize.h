/*
 * Gives SIZE comparison and arithmetic by value, with width and height handled separately and
 * negative results kept as they are.
 */
#pragma once

// A SIZE with arithmetic.

#include "platform/base/win_types.h"

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(SIZE size) : SIZE(size) {}
    // Explicit, like CPoint's constructor from a SIZE, so that turning a position into a size
    // shows in the code.
    explicit CSize(POINT point) : SIZE{point.x, point.y} {}

    bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const { return !(*this == other); }
    CSize& operator+=(SIZE other) {
        cx += other.cx;
        cy += other.cy;
        return *this;
    }
    CSize& operator-=(SIZE other) {
        cx -= other.cx;
        cy -= other.cy;
        return *this;
    }
    CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};
