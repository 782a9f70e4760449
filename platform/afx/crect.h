/*
 * Wraps a RECT in value-type geometry: the edges stay plain fields that callers can change, and
 * the methods compute from them or pass the rectangle to the global functions of the same name.
 * Right and bottom are exclusive, so the width is right minus left. The edges are not kept in
 * order; NormalizeRect does that on request. Operators with a point or size move the rectangle,
 * while & and | intersect and unite.
 */
#pragma once

// A RECT with the geometry the programs use. Empty, containment, intersection and union
// follow the rectangle rules of rect_functions.h.

#include "platform/afx/cpoint.h"
#include "platform/afx/csize.h"
#include "platform/gdi/rect_functions.h"

#include <utility>

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // A null pointer gives the zero rectangle, whereas CopyRect ignores one.
    CRect(const RECT* rect) : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // A reference into the rectangle itself: writing to it moves the left and top edges. The cast
    // needs left and top to be adjacent and laid out like a POINT's x and y.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Halves are cut towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
    // Stricter than empty: {5, 5, 5, 5} has no area but is not null.
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(POINT point) const { return ::PtInRect(this, point) != FALSE; }
    bool EqualRect(const RECT* other) const { return ::EqualRect(this, other) != FALSE; }

    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* source) {
        if (source) {
            *this = CRect(*source);
        }
    }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // The fields of by are amounts per side, not coordinates, and by must not be null.
    void InflateRect(const RECT* by) { InflateRect(by->left, by->top, by->right, by->bottom); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    // There is no stop at zero size: {0, 0, 4, 4} deflated by 3 on each side becomes {3, 3, 1, 1},
    // with its edges crossed.
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const RECT* by) { DeflateRect(by->left, by->top, by->right, by->bottom); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Moves by the difference and so keeps the size: {10, 10, 30, 20} moved to (0, 5) becomes {0,
    // 5, 20, 15}.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    void NormalizeRect() {
        if (left > right) {
            std::swap(left, right);
        }
        if (top > bottom) {
            std::swap(top, bottom);
        }
    }
    // The result replaces this rectangle; false means that a and b share no area.
    bool IntersectRect(const RECT* a, const RECT* b) {
        return ::IntersectRect(this, a, b) != FALSE;
    }
    bool UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b) != FALSE; }
    // Cuts a only where b spans it fully in one direction, since the result must stay a rectangle:
    // {0, 0, 10, 10} less {5, 0, 10, 10} leaves {0, 0, 5, 10}.
    bool SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b) != FALSE; }

    bool operator==(const RECT& other) const { return EqualRect(&other); }
    bool operator!=(const RECT& other) const { return !EqualRect(&other); }
    CRect& operator=(const RECT& other) {
        RECT::operator=(other);
        return *this;
    }
    CRect& operator+=(POINT point) {
        OffsetRect(point);
        return *this;
    }
    CRect& operator-=(POINT point) {
        OffsetRect(-point.x, -point.y);
        return *this;
    }
    CRect& operator+=(SIZE size) {
        OffsetRect(size);
        return *this;
    }
    CRect& operator-=(SIZE size) {
        OffsetRect(-size.cx, -size.cy);
        return *this;
    }
    CRect& operator&=(const RECT& other) {
        // A copy serves as the source because the call writes its result into this rectangle.
        const CRect self(*this);
        IntersectRect(&self, &other);
        return *this;
    }
    CRect& operator|=(const RECT& other) {
        const CRect self(*this);
        UnionRect(&self, &other);
        return *this;
    }
    CRect operator+(POINT point) const {
        CRect result(*this);
        result += point;
        return result;
    }
    CRect operator-(POINT point) const {
        CRect result(*this);
        result -= point;
        return result;
    }
    CRect operator+(SIZE size) const {
        CRect result(*this);
        result += size;
        return result;
    }
    CRect operator-(SIZE size) const {
        CRect result(*this);
        result -= size;
        return result;
    }
    CRect operator&(const RECT& other) const {
        CRect result(*this);
        result &= other;
        return result;
    }
    CRect operator|(const RECT& other) const {
        CRect result(*this);
        result |= other;
        return result;
    }
};
