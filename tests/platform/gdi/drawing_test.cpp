// Exact pixels of every primitive on small surfaces: the picture is green, the primitive red
// (and blue for interiors), and the whole surface is compared, so an off-by-one at any edge
// shows.

#include "canvas.h"

namespace {

// Draws one primitive at a time onto a small Canvas and compares the result with rows of letters:
// R for red, B for blue and a dot for the green background. A check returns an empty string on a
// match, so a failure prints what it found. Lines and rectangles run as parameterised suites whose
// case tables hold the pen, the geometry and the expected picture, while the other tests spell out
// their own. The clipping tests at the end repeat the same drawing calls under a restricted
// region.
TEST(Fill, FillRectCoversLeftTopButNotRightBottom) {
    Canvas canvas(6, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT rect{1, 1, 4, 3};
    EXPECT_TRUE(FillRect(canvas.Dc(), &rect, red));
    DeleteObject(red);
    EXPECT_EQ("", canvas.CheckArt("fill_rect", {"......", ".RRR..", ".RRR..", "......"}));
}

TEST(Fill, EmptyAndInvertedRectanglesFillNothing) {
    Canvas canvas(4, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    // The first rectangle has no width, as left equals right; the second has its right and bottom
    // before its left and top. Neither may be normalised into something that fills.
    for (RECT rect : {RECT{2, 2, 2, 3}, RECT{3, 3, 1, 1}}) {
        FillRect(canvas.Dc(), &rect, red);
    }
    DeleteObject(red);
    // An empty picture stands for a canvas left entirely in its background colour.
    EXPECT_EQ("", canvas.CheckArt("fill_empty", {}));
}

TEST(Fill, FrameRectAndInvertRect) {
    Canvas canvas(6, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT rect{1, 0, 5, 4};
    // The frame is one pixel wide, lies inside the rectangle and is painted with a brush, so no
    // pen needs to be selected.
    FrameRect(canvas.Dc(), &rect, red);
    DeleteObject(red);
    EXPECT_EQ("", canvas.CheckArt("frame_rect", {".RRRR.", ".R..R.", ".R..R.", ".RRRR."}));
    RECT whole{0, 0, 6, 5};
    InvertRect(canvas.Dc(), &whole);
    // Inverting flips each channel: the red frame pixel (255, 0, 0) becomes (0, 255, 255), and the
    // green background at (0, 0) becomes (255, 0, 255).
    EXPECT_EQ(RGB(0, 255, 255), canvas.At(1, 0));
    EXPECT_EQ(RGB(255, 0, 255), canvas.At(0, 0));
}

TEST(Fill, SystemColourBrushAsIndexPlusOneFollowsTheScheme) {
    Canvas canvas(2, 2);
    RECT rect{0, 0, 2, 2};
    // The added 1 keeps colour index 0 from looking like a null brush handle.
    FillRect(canvas.Dc(), &rect, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(RGB(236, 233, 216), canvas.At(1, 1));
    // The scheme is shared state beyond this canvas, so both the brush and GetSysColor must follow
    // it.
    SetSysColorScheme(SysColorScheme::ClassicGrey);
    FillRect(canvas.Dc(), &rect, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(RGB(192, 192, 192), canvas.At(1, 1));
    // Puts the standard scheme back, since later tests in the same process would otherwise see the
    // grey colours.
    SetSysColorScheme(SysColorScheme::WindowsStandard);
    EXPECT_EQ(RGB(236, 233, 216), GetSysColor(COLOR_BTNFACE));
}

// One line on a 7 by 6 canvas. The name serves both as the label of the picture and, with spaces
// replaced, as part of the test name, so it must stay unique within the suite.
struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    int style;
    int width;
    std::vector<std::string> art;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

// Draws the case's line and checks the pixels and the pen position. The position must reach the
// end point even though that pixel is not drawn, and even when nothing is drawn at all, as with
// the null pen.
TEST_P(Lines, EndPixelIsExcluded) {
    const LineCase& c = GetParam();
    Canvas canvas(7, 6);
    Selected pen(canvas.Dc(), Obj(CreatePen(c.style, c.width, kRed)));
    MoveToEx(canvas.Dc(), c.from.x, c.from.y, nullptr);
    EXPECT_TRUE(LineTo(canvas.Dc(), c.to.x, c.to.y));
    EXPECT_EQ("", canvas.CheckArt(c.name, c.art));
    POINT position{};
    GetCurrentPositionEx(canvas.Dc(), &position);
    EXPECT_EQ(c.to.x, position.x);
    EXPECT_EQ(c.to.y, position.y);
}

// The cases fix which pixels belong to a line. Direction matters: leftwards from 5 to 1 covers 5
// to 2. The shallow line takes the row nearest to x / 3, so x = 2 is already on row 1 and x = 5 on
// row 2. Wide lines spread across their path and keep flat ends; width 3 at x = 3 covers columns 2
// to 4, while width 2 at y = 3 covers rows 2 and 3, the extra row lying above.
INSTANTIATE_TEST_SUITE_P(
    Drawing, Lines,
    ::testing::Values(
        LineCase{"right", {1, 1}, {5, 1}, PS_SOLID, 1, {".......", ".RRRR.."}},
        LineCase{"left", {5, 1}, {1, 1}, PS_SOLID, 1, {".......", "..RRRR."}},
        LineCase{"down", {2, 0}, {2, 3}, PS_SOLID, 1, {"..R....", "..R....", "..R...."}},
        LineCase{"up",
                 {2, 4},
                 {2, 1},
                 PS_SOLID,
                 1,
                 {".......", ".......", "..R....", "..R....", "..R...."}},
        LineCase{"diagonal",
                 {0, 0},
                 {4, 4},
                 PS_SOLID,
                 1,
                 {"R......", ".R.....", "..R....", "...R...", "......."}},
        LineCase{"shallow", {0, 0}, {6, 2}, PS_SOLID, 1, {"RR.....", "..RRR..", ".....R."}},
        LineCase{"zero length", {3, 3}, {3, 3}, PS_SOLID, 1, {}},
        LineCase{"null pen", {0, 0}, {6, 0}, PS_NULL, 1, {}},
        LineCase{"width 3 vertical",
                 {3, 1},
                 {3, 5},
                 PS_INSIDEFRAME,
                 3,
                 {".......", "..RRR..", "..RRR..", "..RRR..", "..RRR.."}},
        LineCase{"width 2 horizontal",
                 {1, 3},
                 {5, 3},
                 PS_INSIDEFRAME,
                 2,
                 {".......", ".......", ".RRRR..", ".RRRR.."}},
        LineCase{"width 3 horizontal",
                 {1, 2},
                 {4, 2},
                 PS_SOLID,
                 3,
                 {".......", ".RRR...", ".RRR...", ".RRR..."}}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "zero
        // length" has to become "zero_length".
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

// One rectangle drawn with a given pen. The name is passed to GoogleTest unchanged, so it may hold
// no spaces or punctuation.
struct FigureCase {
    const char* name;
    int penStyle;
    int penWidth;
    bool nullBrush;
    std::vector<std::string> art;
};

class Rectangles : public ::testing::TestWithParam<FigureCase> {};

// Every case draws the same box, 6 by 5 pixels from (1, 1), on a canvas with room around it, so
// paint that spills over an edge is caught.
TEST_P(Rectangles, OutlineInsideTheBox) {
    const FigureCase& c = GetParam();
    Canvas canvas(8, 7);
    Selected pen(canvas.Dc(), Obj(CreatePen(c.penStyle, c.penWidth, kRed)));
    // The null brush leaves the interior green; otherwise blue shows exactly which pixels count as
    // interior.
    HGDIOBJ brush = c.nullBrush ? GetStockObject(NULL_BRUSH) : Obj(CreateSolidBrush(kBlue));
    Selected brushScope(canvas.Dc(), brush);
    EXPECT_TRUE(Rectangle(canvas.Dc(), 1, 1, 7, 6));
    EXPECT_EQ("", canvas.CheckArt(std::string("rect_") + c.name, c.art));
}

// Inside-frame pens grow inwards: at width 2 the 6 by 5 box keeps an interior of 2 by 1, and at
// width 3 none. A solid pen of width 2 is centred on the edge instead, so it reaches row 0 and
// column 0, outside the box. Without a pen the fill loses the last column and row and is 5 by 4.
INSTANTIATE_TEST_SUITE_P(
    Drawing, Rectangles,
    ::testing::Values(
        FigureCase{"pen1",
                   PS_SOLID,
                   1,
                   false,
                   {"........", ".RRRRRR.", ".RBBBBR.", ".RBBBBR.", ".RBBBBR.", ".RRRRRR."}},
        FigureCase{"insideframe2",
                   PS_INSIDEFRAME,
                   2,
                   false,
                   {"........", ".RRRRRR.", ".RRRRRR.", ".RRBBRR.", ".RRRRRR.", ".RRRRRR."}},
        FigureCase{"insideframe3",
                   PS_INSIDEFRAME,
                   3,
                   false,
                   {"........", ".RRRRRR.", ".RRRRRR.", ".RRRRRR.", ".RRRRRR.", ".RRRRRR."}},
        FigureCase{"nullpen",
                   PS_NULL,
                   1,
                   false,
                   {"........", ".BBBBB..", ".BBBBB..", ".BBBBB..", ".BBBBB.."}},
        FigureCase{"nullbrush",
                   PS_SOLID,
                   1,
                   true,
                   {"........", ".RRRRRR.", ".R....R.", ".R....R.", ".R....R.", ".RRRRRR."}},
        FigureCase{"solid2centred",
                   PS_SOLID,
                   2,
                   false,
                   {"RRRRRRR.", "RRRRRRR.", "RRBBBRR.", "RRBBBRR.", "RRRRRRR.", "RRRRRRR."}}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return info.param.name; });

TEST(Figures, RoundRectCutsItsCorners) {
    Canvas canvas(10, 9);
    Selected pen(canvas.Dc(), Obj(CreatePen(PS_SOLID, 1, kRed)));
    Selected brush(canvas.Dc(), Obj(CreateSolidBrush(kBlue)));
    // A corner ellipse of 4 by 4 is so small that only the single corner pixel is cut away.
    RoundRect(canvas.Dc(), 1, 1, 9, 8, 4, 4);
    EXPECT_EQ("", canvas.CheckArt("round_rect",
                                  {"..........", "..RRRRRR..", ".RBBBBBBR.", ".RBBBBBBR.",
                                   ".RBBBBBBR.", ".RBBBBBBR.", ".RBBBBBBR.", "..RRRRRR.."}));
}

TEST(Figures, RoundRectTenByTenCornersAreSymmetric) {
    Canvas canvas(30, 20);
    Selected pen(canvas.Dc(), Obj(CreatePen(PS_INSIDEFRAME, 1, kBlack)));
    RoundRect(canvas.Dc(), 0, 0, 30, 20, 10, 10);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // The mirror of column x is 29 - x and of row y is 19 - y. ASSERT stops at the first
            // mismatch instead of reporting hundreds of pixels.
            ASSERT_EQ(canvas.At(x, y), canvas.At(29 - x, y)) << x << "," << y;
            ASSERT_EQ(canvas.At(x, y), canvas.At(x, 19 - y)) << x << "," << y;
        }
    }
    EXPECT_EQ(kGreen, canvas.At(0, 0));
    // These spot checks pin the size of the cut, which symmetry alone would not: the top edge
    // starts at x = 3.
    EXPECT_EQ(kGreen, canvas.At(2, 0));
    EXPECT_EQ(kBlack, canvas.At(3, 0));
    EXPECT_EQ(kBlack, canvas.At(0, 3));
    EXPECT_EQ(kWhite, canvas.At(15, 10)); // the default white brush
}

TEST(Figures, SevenBySevenEllipseIsTheRadioDot) {
    Canvas canvas(9, 9);
    // Pen and brush share one colour, so the picture shows the silhouette alone, with rows 3, 5,
    // 7, 7, 7, 5 and 3 pixels wide.
    Selected pen(canvas.Dc(), Obj(CreatePen(PS_SOLID, 1, kRed)));
    Selected brush(canvas.Dc(), Obj(CreateSolidBrush(kRed)));
    Ellipse(canvas.Dc(), 1, 1, 8, 8);
    EXPECT_EQ("",
              canvas.CheckArt("ellipse7", {".........", "...RRR...", "..RRRRR..", ".RRRRRRR.",
                                           ".RRRRRRR.", ".RRRRRRR.", "..RRRRR..", "...RRR..."}));
}

TEST(Figures, EllipseOutlineIsClosed) {
    Canvas canvas(40, 12);
    Selected pen(canvas.Dc(), Obj(CreatePen(PS_SOLID, 1, kRed)));
    Selected brush(canvas.Dc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.Dc(), 0, 0, 40, 12);
    // Every row of the box has outline pixels at its ends and none outside them.
    for (int y = 0; y < 12; ++y) {
        // -1 means that no outline pixel has been found in this row yet.
        int first = -1;
        int last = -1;
        for (int x = 0; x < 40; ++x) {
            if (canvas.At(x, y) == kRed) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        // A row without outline is a gap; it has to stop the test here, because the margins
        // compared next would mean nothing.
        ASSERT_GE(first, 0) << "row " << y;
        // The left margin must equal the right one, measured from the last column, 39.
        EXPECT_EQ(39 - last, first) << "row " << y;
    }
    // The null brush leaves the centre unfilled.
    EXPECT_EQ(kGreen, canvas.At(20, 6));
}

TEST(Pixels, SetPixelAndGetPixel) {
    Canvas canvas(3, 3);
    EXPECT_EQ(kRed, SetPixel(canvas.Dc(), 1, 2, kRed));
    EXPECT_EQ(kRed, GetPixel(canvas.Dc(), 1, 2));
    // Column 3 is just past the last one of a canvas 3 pixels wide.
    EXPECT_EQ(CLR_INVALID, GetPixel(canvas.Dc(), 3, 0));
    EXPECT_EQ(CLR_INVALID, SetPixel(canvas.Dc(), -1, 0, kRed));
    EXPECT_EQ("", canvas.CheckArt("set_pixel", {"...", "...", ".R."}));
}

TEST(Clipping, ExcludeClipRectLeavesAHole) {
    Canvas canvas(6, 5);
    // The rest of the canvas can no longer be described by one rectangle, hence COMPLEXREGION.
    EXPECT_EQ(COMPLEXREGION, ExcludeClipRect(canvas.Dc(), 2, 1, 4, 3));
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 6, 5};
    FillRect(canvas.Dc(), &all, red);
    DeleteObject(red);
    EXPECT_EQ("", canvas.CheckArt("exclude", {"RRRRRR", "RR..RR", "RR..RR", "RRRRRR", "RRRRRR"}));
    // Clipping applies to reading too: a pixel inside the hole has no colour to report.
    EXPECT_EQ(CLR_INVALID, GetPixel(canvas.Dc(), 2, 1));
}

TEST(Clipping, IntersectClipRectAndClipBoxFollowTheWindowOrigin) {
    Canvas canvas(8, 6);
    SetWindowOrgEx(canvas.Dc(), 10, 20, nullptr);
    // The rectangle is logical. With the window origin at (10, 20) it covers device columns 1 to 3
    // and rows 1 and 2.
    EXPECT_EQ(SIMPLEREGION, IntersectClipRect(canvas.Dc(), 11, 21, 14, 23));
    RECT box{};
    EXPECT_EQ(SIMPLEREGION, GetClipBox(canvas.Dc(), &box));
    // The clip box comes back in logical units as well, so it equals the rectangle passed in.
    EXPECT_EQ(11, box.left);
    EXPECT_EQ(21, box.top);
    EXPECT_EQ(14, box.right);
    EXPECT_EQ(23, box.bottom);
    Selected pen(canvas.Dc(), Obj(CreatePen(PS_SOLID, 1, kRed)));
    MoveToEx(canvas.Dc(), 10, 22, nullptr);
    // Logical row 22 is device row 2. The line spans the full canvas width, and only columns 1 to
    // 3 survive the clip.
    LineTo(canvas.Dc(), 18, 22);
    EXPECT_EQ("", canvas.CheckArt("intersect", {"........", "........", ".RRR...."}));
}

TEST(Clipping, SelectClipRgnIsInDeviceCoordinatesAndNullRemovesIt) {
    Canvas canvas(6, 4);
    SetWindowOrgEx(canvas.Dc(), 100, 100, nullptr);
    // The window origin does not shift this region: it means the top left 2 by 2 pixels, while the
    // fill below needs logical coordinates from 100 to reach the same canvas.
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SIMPLEREGION, SelectClipRgn(canvas.Dc(), region));
    DeleteObject(region); // the context keeps its own copy
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{100, 100, 106, 104};
    FillRect(canvas.Dc(), &all, red);
    EXPECT_EQ("", canvas.CheckArt("select_clip", {"RR....", "RR...."}));
    // A null region lifts the clip entirely, so the same fill now covers everything.
    SelectClipRgn(canvas.Dc(), nullptr);
    FillRect(canvas.Dc(), &all, red);
    DeleteObject(red);
    EXPECT_EQ("", canvas.CheckArt("select_clip_none", {"RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR"}));
}

TEST(Clipping, EveryPrimitiveRespectsTheClip) {
    Canvas canvas(12, 12);
    // Leaves a 6 by 6 window in the middle; every figure below reaches beyond it.
    IntersectClipRect(canvas.Dc(), 3, 3, 9, 9);
    Selected pen(canvas.Dc(), Obj(CreatePen(PS_SOLID, 1, kRed)));
    Selected brush(canvas.Dc(), Obj(CreateSolidBrush(kRed)));
    // The filled rectangle already turns the whole window red, so the later figures can change the
    // result only by leaking outside it.
    Rectangle(canvas.Dc(), 0, 0, 12, 12);
    Ellipse(canvas.Dc(), 0, 0, 12, 12);
    RoundRect(canvas.Dc(), 0, 0, 12, 12, 6, 6);
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    LineTo(canvas.Dc(), 12, 12);
    for (int i = 0; i < 12; ++i) {
        // Walks the other diagonal, where 6 of the 12 pixels lie outside the clip; those calls are
        // expected to have no effect.
        SetPixel(canvas.Dc(), i, 11 - i, kRed);
    }
    EXPECT_EQ("", canvas.Check("clip_all", [](int x, int y) {
        return x >= 3 && x < 9 && y >= 3 && y < 9 ? kRed : kGreen;
    }));
}

} // namespace
