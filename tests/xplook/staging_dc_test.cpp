/*
 * Checks that CStagingDC holds back what is drawn on it and copies just its painted rectangle to
 * the target when it is destroyed. Each test draws on a white MemoryCanvas inside an inner block,
 * asks the staging context about its clipping or pixels there, and counts the target's colours
 * after the block. Most rectangles lie away from the origin, so that a shifted copy would show.
 */
#include "memory_canvas.h"
#include "xplook/staging_dc.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Whatever is drawn on the staging context anywhere, only the painted rectangle reaches the
// target, at the same place, when the staging context ends.
TEST(StagingDC, CopiesOnlyItsRectangleAtTheEnd) {
    MemoryCanvas target(40, 40);
    const RECT item{10, 5, 30, 25};
    {
        CStagingDC staging(&target.dc, &item);
        // Wrapped in CRect for its comparison operator, which a plain RECT lacks.
        EXPECT_EQ(CRect(staging.PaintedRect()), CRect(item));
        RECT clip{};
        staging.GetClipBox(&clip);
        EXPECT_EQ(CRect(clip), CRect(item)) << "the margins above and left are excluded";
        staging.FillSolidRect(0, 0, 40, 40, kRed);
        EXPECT_FALSE(staging.PtVisible(9, 10)) << "the left margin is clipped";
        EXPECT_FALSE(staging.PtVisible(15, 4)) << "the top margin is clipped";
        EXPECT_TRUE(staging.PtVisible(10, 5));
        // Right and bottom are exclusive, so (29, 24) is the last visible pixel.
        EXPECT_TRUE(staging.PtVisible(29, 24));
        EXPECT_EQ(target.Count(kRed, {0, 0, 40, 40}), 0) << "nothing shows before the end";
    }
    EXPECT_EQ(target.Count(kRed, item), 20 * 20);
    EXPECT_EQ(target.Count(kWhite, {0, 0, 40, 40}), 40 * 40 - 20 * 20);
}

// Pixels read back and written one by one (the menu bar's shadow strip does this) are at the
// target's coordinates too, away from the origin.
TEST(StagingDC, PixelsAreReadAndWrittenInTheTargetsCoordinates) {
    MemoryCanvas target(40, 40);
    const RECT item{10, 5, 30, 25};
    constexpr COLORREF kGreen = RGB(0, 200, 0);
    {
        CStagingDC staging(&target.dc, &item);
        staging.FillSolidRect(&item, kRed);
        EXPECT_EQ(staging.GetPixel(29, 24), kRed);
        staging.SetPixel(12, 7, kGreen);
        EXPECT_EQ(staging.GetPixel(12, 7), kGreen);
    }
    EXPECT_EQ(target.dc.GetPixel(12, 7), kGreen);
    EXPECT_EQ(target.dc.GetPixel(29, 24), kRed);
    // The one pixel missing from the 400 is the green one.
    EXPECT_EQ(target.Count(kRed, item), 20 * 20 - 1);
}

TEST(StagingDC, AnEmptyRectangleStandsForTheTargetsClipBox) {
    MemoryCanvas target(40, 40);
    target.dc.IntersectClipRect(6, 8, 26, 18);
    // Left equals right, so the rectangle is empty in spite of its height of 18.
    const RECT empty{12, 12, 12, 30};
    {
        CStagingDC staging(&target.dc, &empty);
        EXPECT_EQ(CRect(staging.PaintedRect()), CRect(6, 8, 26, 18));
        staging.FillSolidRect(0, 0, 40, 40, kRed);
    }
    // The clip is lifted before counting, because GetPixel gives no colour outside it and stray
    // red there would go unseen.
    target.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(target.Count(kRed, {6, 8, 26, 18}), 20 * 10);
    EXPECT_EQ(target.Count(kRed, {0, 0, 40, 40}), 20 * 10);

    MemoryCanvas other(40, 40);
    other.dc.IntersectClipRect(3, 4, 5, 6);
    // A null rectangle is treated like an empty one.
    CStagingDC staging(&other.dc, nullptr);
    EXPECT_EQ(CRect(staging.PaintedRect()), CRect(3, 4, 5, 6));
}

TEST(StagingDC, ARectangleAtTheOriginExcludesNothing) {
    MemoryCanvas target(30, 30);
    const RECT item{0, 0, 12, 7};
    {
        CStagingDC staging(&target.dc, &item);
        RECT clip{};
        staging.GetClipBox(&clip);
        EXPECT_EQ(CRect(clip), CRect(item));
        staging.FillSolidRect(0, 0, 12, 7, kRed);
        staging.SetTextColor(RGB(0, 0, 0));
        staging.SetBkMode(TRANSPARENT);
        staging.TextOut(1, 0, "Ab");
    }
    EXPECT_GT(target.Count(RGB(0, 0, 0), {1, 0, 12, 7}), 0) << "text in the target's coordinates";
    EXPECT_LT(target.Count(kRed, item), 12 * 7);
    // The copy covers the whole rectangle: 84 pixels, all of them red or text.
    EXPECT_EQ(target.Count(kWhite, item), 0);
    EXPECT_EQ(target.Count(kWhite, {0, 0, 30, 30}), 30 * 30 - 12 * 7);
}

} // namespace
