// Region handles and their combinations.

#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

namespace {

// Checks region handles by the numbers that can be read back from them: the type code, the
// bounding box, single points and the area in pixels. The table rows of this type hold a combine
// mode with its expected type, box and area, and Area supplies the last of these by reading the
// region behind a handle. The tests create their own handles and delete them at the end.
struct CombineCase {
    int mode;
    int type;
    RECT box;
    int area;
};

// Adds up the region's rectangles, which gives the pixel count only as long as ForEachRect hands
// out rectangles that do not overlap.
int Area(HRGN region) {
    Region copy;
    EXPECT_TRUE(GetRegionOfHandle(region, copy));
    int area = 0;
    copy.ForEachRect([&](const RECT& r) { area += (r.right - r.left) * (r.bottom - r.top); });
    return area;
}

TEST(Regions, CombineEveryMode) {
    // Two overlapping 4 x 4 squares, offset by (2, 2).
    const CombineCase cases[] = {
        {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, 4},   {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, 28},
        {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, 24}, {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, 12},
        {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, 16},
    };
    // Each square has 16 pixels and they share 4: OR gives 16 + 16 - 4 = 28, XOR 28 - 4 = 24 and
    // DIFF 16 - 4 = 12. COPY takes a alone.
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(2, 2, 6, 6);
    for (const CombineCase& c : cases) {
        // CombineRgn needs an existing region as its destination, so an empty one is made for each
        // mode.
        HRGN result = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(c.type, CombineRgn(result, a, b, c.mode)) << c.mode;
        RECT box{};
        EXPECT_EQ(c.type, GetRgnBox(result, &box));
        EXPECT_TRUE(EqualRect(&box, &c.box)) << c.mode;
        EXPECT_EQ(c.area, Area(result)) << c.mode;
        DeleteObject(result);
    }
    // The destination may be a source.
    EXPECT_EQ(NULLREGION, CombineRgn(a, a, a, RGN_DIFF));
    EXPECT_EQ(RGN_ERROR, CombineRgn(a, a, b, 99));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Regions, PointsRectanglesOffsetAndEquality) {
    HRGN region = CreateRectRgn(10, 10, 20, 15);
    EXPECT_TRUE(PtInRegion(region, 10, 10));
    EXPECT_FALSE(PtInRegion(region, 20, 10)); // right edge excluded
    EXPECT_FALSE(PtInRegion(region, 10, 15)); // bottom edge excluded
    const RECT touching{20, 10, 30, 15};
    // Shares just the pixel (19, 14) with the region.
    const RECT overlapping{19, 14, 30, 30};
    EXPECT_FALSE(RectInRegion(region, &touching));
    EXPECT_TRUE(RectInRegion(region, &overlapping));
    // Moves the region to (0, 0, 10, 5), which the checks below rely on.
    EXPECT_EQ(SIMPLEREGION, OffsetRgn(region, -10, -10));
    const RECT shape{0, 0, 10, 5};
    HRGN same = CreateRectRgnIndirect(&shape);
    EXPECT_TRUE(EqualRgn(region, same));
    EXPECT_TRUE(SetRectRgn(same, 5, 5, 1, 1)); // normalised
    RECT box{};
    GetRgnBox(same, &box);
    EXPECT_EQ(1, box.left);
    EXPECT_EQ(5, box.bottom);
    EXPECT_FALSE(EqualRgn(region, same));
    EXPECT_EQ(SIMPLEREGION, CombineRgn(same, same, region, RGN_AND));
    DeleteObject(region);
    DeleteObject(same);
}

TEST(Regions, EmptyRectangleMakesAnEmptyRegion) {
    HRGN region = CreateRectRgn(5, 5, 5, 9);
    // Filled with ones so that the zeros below prove the box was written.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(NULLREGION, GetRgnBox(region, &box));
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(0, box.right);
    DeleteObject(region);
}

TEST(Regions, RoundAndEllipticRegionsMatchTheFilledFigures) {
    HRGN ellipse = CreateEllipticRgn(0, 0, 7, 7);
    EXPECT_FALSE(PtInRegion(ellipse, 1, 0));
    EXPECT_TRUE(PtInRegion(ellipse, 2, 0));
    EXPECT_TRUE(PtInRegion(ellipse, 0, 3));
    EXPECT_FALSE(PtInRegion(ellipse, 6, 6));
    // Each corner of the 7 x 7 square loses three pixels: 49 - 12 = 37.
    EXPECT_EQ(37, Area(ellipse));
    HRGN round = CreateRoundRectRgn(0, 0, 8, 7, 4, 4);
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    EXPECT_TRUE(PtInRegion(round, 1, 0));
    EXPECT_FALSE(PtInRegion(round, 7, 6));
    EXPECT_EQ(8 * 7 - 4, Area(round));
    DeleteObject(ellipse);
    DeleteObject(round);
}

TEST(Regions, BadHandlesFail) {
    EXPECT_EQ(RGN_ERROR, OffsetRgn(nullptr, 1, 1));
    EXPECT_EQ(RGN_ERROR, GetRgnBox(reinterpret_cast<HRGN>(0x12345), nullptr));
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // A live handle of the wrong kind must fail like an unknown one.
    EXPECT_FALSE(PtInRegion(reinterpret_cast<HRGN>(pen), 0, 0));
    DeleteObject(pen);
}

} // namespace
