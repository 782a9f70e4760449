/*
 * Adds offsets, comparison, plus and minus to POINT, with overloads for a SIZE so that a distance
 * can move a position. The compound operators go through Offset and change the point itself, while
 * the binary ones return a new point.
 */
#pragma once

// A POINT with arithmetic.

#include "platform/base/win_types.h"

class CSize;

// Has no data or virtual methods of its own and so keeps POINT's layout; CRect::TopLeft relies on
// that when it casts a RECT's fields to a CPoint.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT point) : POINT(point) {}
    // Explicit so that a size does not silently turn into a position.
    explicit CPoint(SIZE size) : POINT{size.cx, size.cy} {}

    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void SetPoint(int x0, int y0) {
        x = x0;
        y = y0;
    }
    bool operator==(POINT other) const { return x == other.x && y == other.y; }
    bool operator!=(POINT other) const { return !(*this == other); }
    CPoint& operator+=(POINT other) {
        Offset(other.x, other.y);
        return *this;
    }
    CPoint& operator-=(POINT other) {
        Offset(-other.x, -other.y);
        return *this;
    }
    CPoint& operator+=(SIZE size) {
        Offset(size.cx, size.cy);
        return *this;
    }
    CPoint& operator-=(SIZE size) {
        Offset(-size.cx, -size.cy);
        return *this;
    }
    CPoint operator+(POINT other) const { return CPoint(x + other.x, y + other.y); }
    CPoint operator-(POINT other) const { return CPoint(x - other.x, y - other.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
};
