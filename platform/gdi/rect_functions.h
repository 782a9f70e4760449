#pragma once

// The rectangle helpers (user32's in the programs' vocabulary). A rectangle is empty when its
// right is not beyond its left or its bottom not below its top; PtInRect includes the left and
// top edges and excludes the right and bottom ones.

#include "platform/base/win_types.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT destination, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Empty result (all zero) and FALSE when the two do not overlap.
BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b);
// An empty source does not count; FALSE when both are empty.
BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b);
BOOL SubtractRect(LPRECT destination, const RECT* a, const RECT* b);
