// Text through the device context wrapper, as the labels and buttons call it.

#include "platform/afx/cdc.h"

#include <gtest/gtest.h>

namespace {

TEST(CdcText, ExtentMatchesCalcRectAndTextOutDraws) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(120, 30, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    // A plain white ground, so that a pixel of another colour below can only come from the text.
    dc.FillSolidRect(0, 0, 120, 30, RGB(255, 255, 255));
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    const CSize extent = dc.GetTextExtent("시작");
    CRect rect(0, 0, 1000, 1000);
    // DT_CALCRECT shrinks the generous rectangle to the text and draws nothing, which makes its
    // size comparable with the extent.
    dc.DrawText("시작", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(extent, rect.Size());
    TEXTMETRICA metrics{};
    ASSERT_TRUE(dc.GetTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmHeight, extent.cy);
    dc.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(dc.TextOut(3, 2, "OK"));
    // Counts non-white pixels. It asks for some ink and not for an exact number, so the test does
    // not depend on glyph shapes.
    int ink = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            ink += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 0);
    dc.SelectStockObject(SYSTEM_FONT);
    dc.SelectObject(old);
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

} // namespace
