// CRect, CPoint and CSize arithmetic.

#include "platform/afx/crect.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RectSizeAndEdges) {
    CRect rect(10, 20, 110, 70);
    EXPECT_EQ(100, rect.Width());
    EXPECT_EQ(50, rect.Height());
    EXPECT_EQ(CSize(100, 50), rect.Size());
    // The centre is the midpoint of opposite edges: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_EQ(CPoint(60, 45), rect.CenterPoint());
    EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
    // The right edge is exclusive, so x = 110 is already outside, while the left and top edges
    // belong to the rectangle.
    EXPECT_FALSE(rect.PtInRect(CPoint(110, 20)));
    // TopLeft() refers into the rectangle, so assigning moves only that corner; right and bottom
    // stay at 110 and 70.
    rect.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(CRect(0, 0, 110, 70), rect);
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
}

TEST(Geometry, InflateDeflateOffsetAndNormalise) {
    CRect rect(10, 10, 20, 20);
    rect.InflateRect(-2, -3); // as the flat button shrinks by the edge metrics
    EXPECT_EQ(CRect(12, 13, 18, 17), rect);
    // Each side has its own amount: left 12 + 1, top 13 + 1, right 18 - 2, bottom 17 - 2.
    rect.DeflateRect(1, 1, 2, 2);
    EXPECT_EQ(CRect(13, 14, 16, 15), rect);
    rect.OffsetRect(CPoint(-13, -14));
    EXPECT_EQ(CRect(0, 0, 3, 1), rect);
    CRect inverted(5, 6, 1, 2);
    inverted.NormalizeRect();
    EXPECT_EQ(CRect(1, 2, 5, 6), inverted);
}

TEST(Geometry, IntersectionUnionAndOperators) {
    const CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 15, 15);
    EXPECT_EQ(CRect(5, 5, 10, 10), a & b);
    EXPECT_EQ(CRect(0, 0, 15, 15), a | b);
    CRect none;
    EXPECT_FALSE(none.IntersectRect(&a, CRect(20, 20, 30, 30)));
    EXPECT_TRUE(none.IsRectNull());
    EXPECT_EQ(CRect(1, 2, 11, 12), a + CPoint(1, 2));
    // Subtracting a size shifts both corners, so the width and height stay 10.
    EXPECT_EQ(CRect(-1, -2, 9, 8), a - CSize(1, 2));
    EXPECT_EQ(CPoint(3, 4), CPoint(1, 1) + CSize(2, 3));
    EXPECT_EQ(CSize(1, 1), CSize(3, 4) - CSize(2, 3));
    EXPECT_EQ(CPoint(-1, -2), -CPoint(1, 2));
}

} // namespace
