/*
 * Exercises the scope objects that select a pen, brush, stock object or bold font into a device
 * context and put the former one back when they end. Each test notes the handle selected
 * beforehand and opens an inner block, so that the scope's destructor runs at the closing brace.
 * The checks after the block then read the pixels, the restored handle and, where the scope made
 * an object of its own, whether GetObjectType answers 0 because that object is gone. Handles to be
 * checked afterwards are therefore kept in variables declared outside the block.
 */
#include "memory_canvas.h"
#include "xplook/bold_font_scope.h"
#include "xplook/brush_scope.h"
#include "xplook/pen_scope.h"
#include "xplook/stock_object_scope.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

HGDIOBJ Current(CDC& dc, UINT kind) {
    return ::GetCurrentObject(dc.m_hDC, kind);
}

TEST(PenScope, DrawsInItsColourAndPutsThePreviousPenBack) {
    MemoryCanvas canvas(20, 10);
    const HGDIOBJ before = Current(canvas.dc, OBJ_PEN);
    HGDIOBJ first = nullptr;
    HGDIOBJ second = nullptr;
    {
        CPenScope pen(&canvas.dc, kRed);
        first = Current(canvas.dc, OBJ_PEN);
        // LineTo leaves out its end point, so a line from 0 to 20 paints x 0 to 19. Two such lines
        // take 40 of the canvas's 200 pixels.
        canvas.dc.MoveTo(0, 2);
        canvas.dc.LineTo(20, 2);
        pen.SetColor(kBlue);
        second = Current(canvas.dc, OBJ_PEN);
        canvas.dc.MoveTo(0, 5);
        canvas.dc.LineTo(20, 5);
    }
    EXPECT_EQ(canvas.Count(kRed, {0, 2, 20, 3}), 20);
    EXPECT_EQ(canvas.Count(kBlue, {0, 5, 20, 6}), 20);
    EXPECT_EQ(canvas.Count(kWhite, {0, 0, 20, 10}), 160); // one pixel wide each
    EXPECT_EQ(Current(canvas.dc, OBJ_PEN), before);
    EXPECT_EQ(before, ::GetStockObject(BLACK_PEN));
    EXPECT_NE(first, before);
    EXPECT_EQ(::GetObjectType(first), 0u) << "SetColor deletes the pen it replaces";
    EXPECT_EQ(::GetObjectType(second), 0u) << "the scope deletes its pen";
}

TEST(BrushScope, FillsSolidOrLeavesTheInsideAlone) {
    MemoryCanvas canvas(20, 20);
    const HGDIOBJ before = Current(canvas.dc, OBJ_BRUSH);
    HGDIOBJ created = nullptr;
    {
        CBrushScope brush(&canvas.dc, kRed);
        created = Current(canvas.dc, OBJ_BRUSH);
        canvas.dc.Rectangle(0, 0, 10, 10);
    }
    // Rectangle leaves out its right and bottom edges: it covers pixels 0 to 9, the pen takes the
    // outer ring, and 8 x 8 = 64 are left to the brush.
    EXPECT_EQ(canvas.Count(kRed, {1, 1, 9, 9}), 64);
    EXPECT_EQ(Current(canvas.dc, OBJ_BRUSH), before);
    EXPECT_EQ(::GetObjectType(created), 0u);

    // A blue ground tells an inside left alone from one filled with white.
    canvas.dc.FillSolidRect(10, 10, 10, 10, kBlue);
    {
        CBrushScope hollow(&canvas.dc, kHollowBrushColor);
        EXPECT_EQ(Current(canvas.dc, OBJ_BRUSH), ::GetStockObject(NULL_BRUSH));
        canvas.dc.Rectangle(10, 10, 20, 20);
    }
    EXPECT_EQ(canvas.Count(kBlue, {11, 11, 19, 19}), 64) << "the inside is untouched";
    // The ring is 10 x 10 - 8 x 8 = 36 pixels.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0), {10, 10, 20, 20}), 36) << "the outline is drawn";
    EXPECT_EQ(::GetObjectType(::GetStockObject(NULL_BRUSH)), OBJ_BRUSH);
    EXPECT_EQ(Current(canvas.dc, OBJ_BRUSH), before);
}

TEST(StockObjectScope, SelectsByTheIndexsLowByte) {
    MemoryCanvas canvas(4, 4);
    const HGDIOBJ font = Current(canvas.dc, OBJ_FONT);
    const HGDIOBJ pen = Current(canvas.dc, OBJ_PEN);
    {
        CStockObjectScope gui(&canvas.dc, DEFAULT_GUI_FONT);
        EXPECT_EQ(Current(canvas.dc, OBJ_FONT), ::GetStockObject(DEFAULT_GUI_FONT));
        // The high byte 0x12 must be ignored. Both scopes can be open together because a font and
        // a pen occupy different slots of the context.
        CStockObjectScope white(&canvas.dc, 0x1200 | WHITE_PEN);
        EXPECT_EQ(Current(canvas.dc, OBJ_PEN), ::GetStockObject(WHITE_PEN));
    }
    EXPECT_EQ(Current(canvas.dc, OBJ_FONT), font);
    EXPECT_EQ(Current(canvas.dc, OBJ_PEN), pen);
    EXPECT_EQ(::GetObjectType(::GetStockObject(DEFAULT_GUI_FONT)), OBJ_FONT);
}

LONG CurrentWeight(CDC& dc) {
    LOGFONTA logFont{};
    ::GetObjectA(Current(dc, OBJ_FONT), static_cast<int>(sizeof(logFont)), &logFont);
    return logFont.lfWeight;
}

TEST(BoldFontScope, ChangesTheWeightOnlyWhenItDiffers) {
    struct Case {
        LONG weight;
        bool bold;
        LONG during;
        bool selects;
    };
    // Turning bold on selects a font for any listed weight but 700, even the heavier 800. Turning
    // it off acts on 700 alone, so 800 stays 800.
    const Case cases[] = {
        {FW_NORMAL, true, FW_BOLD, true},  {FW_BOLD, true, FW_BOLD, false},
        {FW_BOLD, false, FW_NORMAL, true}, {FW_NORMAL, false, FW_NORMAL, false},
        {800, false, 800, false},          {800, true, FW_BOLD, true},
        {300, true, FW_BOLD, true},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(4, 4);
        LOGFONTA logFont{};
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), static_cast<int>(sizeof(logFont)),
                     &logFont);
        logFont.lfWeight = c.weight;
        // The underline marks the source font, so a copy built from the weight alone would be
        // noticed.
        logFont.lfUnderline = 1;
        CFont font;
        font.CreateFontIndirect(&logFont);
        const HGDIOBJ previous = canvas.dc.SelectObject(font.GetSafeHandle());
        HGDIOBJ during = nullptr;
        {
            CBoldFontScope scope(&canvas.dc, c.bold);
            during = Current(canvas.dc, OBJ_FONT);
            EXPECT_EQ(CurrentWeight(canvas.dc), c.during) << c.weight << " " << c.bold;
            LOGFONTA copy{};
            ::GetObjectA(during, static_cast<int>(sizeof(copy)), &copy);
            EXPECT_EQ(copy.lfUnderline, 1) << "the copy keeps everything but the weight";
        }
        EXPECT_EQ(during != font.GetSafeHandle(), c.selects) << c.weight << " " << c.bold;
        EXPECT_EQ(Current(canvas.dc, OBJ_FONT), font.GetSafeHandle());
        if (c.selects) {
            EXPECT_EQ(::GetObjectType(during), 0u) << "the scope deletes its font";
        }
        // The font must leave the context before its CFont is destroyed at the end of the pass, as
        // GDI does not delete a selected font.
        canvas.dc.SelectObject(previous);
    }
}

TEST(BoldFontScope, MakesTheDefaultMenuItemWider) {
    MemoryCanvas canvas(4, 4);
    CStockObjectScope gui(&canvas.dc, DEFAULT_GUI_FONT);
    const LONG normal = canvas.dc.GetTextExtent("&Open").cx;
    LONG bold = 0;
    {
        // The stock font's scope encloses this one, so ending it brings back the normal width
        // measured first.
        CBoldFontScope scope(&canvas.dc, true);
        bold = canvas.dc.GetTextExtent("&Open").cx;
    }
    EXPECT_GT(bold, normal);
    EXPECT_EQ(canvas.dc.GetTextExtent("&Open").cx, normal);
}

} // namespace
