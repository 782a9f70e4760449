// The device context and GDI object wrappers.

#include "platform/afx/cdc.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(CdcWrapper, FromHandleGivesTheAttachedObjectOrOneTemporary) {
    HDC dc = CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(dc);
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(dc, temporary->m_hDC);
    // A context wrapped by handle uses it both for output and for attribute queries.
    EXPECT_EQ(dc, temporary->m_hAttribDC);
    EXPECT_FALSE(temporary->IsPrinting());
    // Frees the wrapper, so temporary must not be used after this line.
    CDC::DeleteTempMap(); // does not delete the context
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(reinterpret_cast<HGDIOBJ>(dc)));
    {
        CDC owner;
        EXPECT_TRUE(owner.Attach(dc));
        // While a wrapper is attached it takes precedence over any temporary one. Detach gives the
        // handle back and ends that, so the next lookup makes a new temporary.
        EXPECT_EQ(&owner, CDC::FromHandle(dc));
        EXPECT_EQ(dc, owner.Detach());
        EXPECT_NE(&owner, CDC::FromHandle(dc));
        // Attached again so that the destructor at the end of the block has a context to delete.
        owner.Attach(dc);
    } // the owner deletes its context
    EXPECT_EQ(0u, GetObjectType(reinterpret_cast<HGDIOBJ>(dc)));
    // Drops the temporary made by the lookup after Detach, which still names the deleted context.
    CDC::DeleteTempMap();
}

TEST(CdcWrapper, SelectObjectReturnsWrappersOfThePreviousObjects) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen pen(PS_SOLID, 1, kRed);
    CPen* previous = dc.SelectObject(&pen);
    ASSERT_NE(nullptr, previous);
    // A new memory context starts with stock objects. The black pen has no wrapper of its own, so
    // the one returned is temporary.
    EXPECT_EQ(GetStockObject(BLACK_PEN), previous->m_hObject);
    EXPECT_EQ(&pen, dc.SelectObject(previous)); // the attached wrapper comes back
    CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), brush->m_hObject);
    CFont font;
    LOGFONTA logFont{};
    // Starting from the GUI font's description and changing the weight alone gives a complete,
    // valid LOGFONT.
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    logFont.lfWeight = FW_BOLD;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    CFont* oldFont = dc.SelectObject(&font);
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), oldFont->m_hObject);
    LOGFONTA current{};
    dc.GetCurrentFont()->GetLogFont(&current);
    EXPECT_EQ(FW_BOLD, current.lfWeight);
    // The font must be out of the context before its wrapper deletes it at the end of the test.
    // The pen was put back earlier for the same reason.
    dc.SelectObject(oldFont);
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

TEST(CdcWrapper, OffscreenDrawingInTheTargetsCoordinates) {
    // A target with a colour bitmap, and an off-screen copy of one rectangle of it whose
    // window origin is the rectangle's corner, as an off-screen button paint does.
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap targetBitmap;
    targetBitmap.CreateBitmap(20, 10, 1, 32, nullptr);
    CBitmap* oldTarget = target.SelectObject(&targetBitmap);

    CRect area(5, 2, 15, 8);
    CDC memory;
    memory.CreateCompatibleDC(&target);
    CBitmap bitmap;
    // Made compatible with target, not with memory: a new memory context holds a monochrome
    // bitmap, and a bitmap compatible with that would have 1 bit per pixel instead of 32.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target, area.Width(), area.Height()));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(32, info.bmBitsPixel);
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    // Logical (5, 2) now falls on bitmap pixel (0, 0), so a 10 by 6 bitmap can be drawn to with
    // the target's own coordinates.
    memory.SetWindowOrg(area.left, area.top);
    memory.FillSolidRect(&area, kBlue);
    // Filling works by way of the background colour and leaves it set to the fill colour.
    EXPECT_EQ(kBlue, memory.GetBkColor());
    memory.FillSolidRect(area.left, area.top, 2, 1, kRed);
    target.BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, area.left, area.top,
                  SRCCOPY);
    // The red strip is two pixels wide from x = 5 and covers 5 and 6, so 7 is blue again. The area
    // ends before x = 15, which keeps its initial black.
    EXPECT_EQ(kRed, target.GetPixel(6, 2));
    EXPECT_EQ(kBlue, target.GetPixel(7, 2));
    EXPECT_EQ(kBlue, target.GetPixel(14, 7));
    EXPECT_EQ(RGB(0, 0, 0), target.GetPixel(15, 7));
    // Both bitmaps are deselected before their wrappers delete them.
    memory.SelectObject(oldBitmap);
    target.SelectObject(oldTarget);
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

TEST(CdcWrapper, ClipAndStateCallsReachTheContext) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(8, 8, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    EXPECT_EQ(OPAQUE, dc.SetBkMode(TRANSPARENT));
    EXPECT_EQ(TRANSPARENT, dc.GetBkMode());
    dc.ExcludeClipRect(0, 0, 8, 4);
    CRect box;
    dc.GetClipBox(&box);
    // Taking away the upper half of the 8 by 8 bitmap leaves rows 4 to 7.
    EXPECT_EQ(CRect(0, 4, 8, 8), box);
    CRgn region;
    region.CreateRectRgn(0, 0, 2, 2);
    dc.SelectClipRgn(&region);
    dc.GetClipBox(&box);
    // Selecting a region replaces the clip area instead of intersecting with it; an intersection
    // with rows 4 to 7 would be empty.
    EXPECT_EQ(CRect(0, 0, 2, 2), box);
    // A null region removes clipping, so that the rectangle below is drawn in full.
    dc.SelectClipRgn(nullptr);
    CPoint before = dc.MoveTo(3, 3);
    EXPECT_EQ(CPoint(0, 0), before);
    EXPECT_EQ(CPoint(3, 3), dc.GetCurrentPosition());
    CBrush brush(kRed);
    dc.SelectObject(&brush);
    dc.Rectangle(CRect(0, 0, 4, 4));
    // The corner belongs to the outline of the default black pen; the brush fills from (1, 1)
    // inwards.
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(0, 0));
    EXPECT_EQ(kRed, dc.GetPixel(1, 1));
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectObject(old);
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

TEST(RgnWrapper, CombineAndQuery) {
    CRgn a;
    CRgn b;
    CRgn result;
    a.CreateRectRgn(0, 0, 4, 4);
    b.CreateRectRgn(2, 0, 6, 4);
    // CombineRgn writes into an existing region, so the result has to be created first, even if
    // empty.
    result.CreateRectRgn(0, 0, 0, 0);
    // The two squares overlap and share top and bottom, so their union is one 6 by 4 rectangle,
    // hence SIMPLEREGION.
    EXPECT_EQ(SIMPLEREGION, result.CombineRgn(&a, &b, RGN_OR));
    CRect box;
    result.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 6, 4), box);
    EXPECT_TRUE(result.PtInRegion(5, 3));
    result.OffsetRgn(1, 1);
    // After the shift the region starts at (1, 1) and no longer holds the origin.
    EXPECT_FALSE(result.PtInRegion(0, 0));
    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    copy.CopyRgn(&result);
    EXPECT_TRUE(copy.EqualRgn(&result));
}

} // namespace
