// Text through device contexts: measuring and drawing agree, DrawText's rectangle and
// prefixes, alignment, opaque backgrounds, Hangul drawn as glyphs, and disabled text.

#include "canvas.h"
#include "platform/gdi/text_output.h"

#include <string>

namespace {

// The bounding box of every pixel that is not the background.
RECT InkBounds(const Canvas& canvas, COLORREF background = kWhite) {
    // The box starts inside out, so the first ink pixel sets all four edges. A 200 by 60 canvas
    // without ink returns it unchanged as {200, 60, 0, 0}.
    RECT box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.At(x, y) != background) {
                // Right and bottom are exclusive, as in any RECT: a single ink pixel at x = 10
                // gives left 10 and right 11.
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

// Flattens the canvas row by row into one character per pixel, so that two drawings on canvases of
// the same size can be compared as strings. Colour is lost: whatever is not white becomes '#'.
std::string Ink(const Canvas& canvas) {
    std::string pixels;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            pixels += canvas.At(x, y) == kWhite ? '.' : '#';
        }
    }
    return pixels;
}

// Gives each test a white canvas with the GUI font selected and a transparent background mode.
// Tests that draw more than once refill the canvas themselves, since nothing clears it between
// calls.
class TextCanvas : public ::testing::Test {
protected:
    TextCanvas() : m_canvas(200, 60, kWhite) {
        SelectObject(m_canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(m_canvas.Dc(), TRANSPARENT);
    }
    // The destructor body runs before m_canvas is destroyed, so the device context still exists
    // when the stock font is put back.
    ~TextCanvas() override { SelectObject(m_canvas.Dc(), GetStockObject(SYSTEM_FONT)); }
    Canvas m_canvas;
};

TEST_F(TextCanvas, DrawTextAgreesWithGetTextExtentPoint32A) {
    for (const char* text : {"Frequency", "(Hz) to", "사운드 설정", "시작 시 실행하기", "Wj"}) {
        SIZE size{};
        // The length passed here is in bytes, not characters: strlen counts three for each Hangul
        // syllable in UTF-8.
        ASSERT_TRUE(
            GetTextExtentPoint32A(m_canvas.Dc(), text, static_cast<int>(strlen(text)), &size));
        RECT rect{0, 0, 1000, 1000};
        // DT_CALCRECT only measures, writing the result into rect. Because rect starts at (0, 0),
        // its right and bottom can be compared directly with the width and height from
        // GetTextExtentPoint32A.
        const int height = DrawTextA(m_canvas.Dc(), text, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(size.cx, rect.right) << text;
        EXPECT_EQ(size.cy, rect.bottom) << text;
        EXPECT_EQ(size.cy, height) << text;
        m_canvas.Fill(kWhite);
        RECT box{10, 10, 190, 50};
        DrawTextA(m_canvas.Dc(), text, -1, &box, DT_SINGLELINE);
        const RECT ink = InkBounds(m_canvas);
        EXPECT_GE(ink.left, 10) << text;
        EXPECT_LE(ink.right, 10 + size.cx + 1) << text; // a glyph may overhang by one pixel
        EXPECT_LE(ink.bottom, 10 + size.cy) << text;
    }
}

TEST_F(TextCanvas, TextMetricsDescribeTheSelectedFont) {
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(m_canvas.Dc(), &metrics));
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    EXPECT_GT(metrics.tmAveCharWidth, 0);
    EXPECT_EQ(FW_NORMAL, metrics.tmWeight);
    // A second font shows that the metrics follow the selection and are not fixed: the weight must
    // change from normal to bold.
    SelectObject(m_canvas.Dc(), GetStockObject(SYSTEM_FONT));
    TEXTMETRICA system{};
    GetTextMetricsA(m_canvas.Dc(), &system);
    EXPECT_EQ(FW_BOLD, system.tmWeight);
    EXPECT_EQ(16, system.tmHeight);
}

TEST_F(TextCanvas, HangulIsDrawnWithGlyphsNotBoxes) {
    // A character no face has is drawn as a box; Hangul syllables must not look like it, nor
    // like one another.
    auto draw = [&](const char* text) {
        // Clearing first and drawing at the same point each time means that two results differ
        // only if the glyphs do.
        m_canvas.Fill(kWhite);
        TextOutA(m_canvas.Dc(), 2, 2, text, static_cast<int>(strlen(text)));
        return Ink(m_canvas);
    };
    const std::string missing = draw("\xEE\x80\x80"); // U+E000, private use
    const std::string ga = draw("가");
    const std::string han = draw("한");
    EXPECT_NE(ga, missing);
    EXPECT_NE(han, missing);
    EXPECT_NE(ga, han);
    // The inequalities above would also hold if one syllable left the canvas blank, so this asks
    // for real ink.
    EXPECT_NE(std::string::npos, ga.find('#'));
}

TEST_F(TextCanvas, PrefixIsUnderlinedUnlessHiddenOrOff) {
    auto underlinePixels = [&](UINT format) {
        m_canvas.Fill(kWhite);
        RECT rect{0, 0, 200, 60};
        DrawTextA(m_canvas.Dc(), "&Start", -1, &rect, DT_SINGLELINE | format);
        return Ink(m_canvas);
    };
    // The three drawings differ in what becomes of the ampersand: by default it underlines the S,
    // with DT_HIDEPREFIX it vanishes without an underline, and with DT_NOPREFIX it is drawn as
    // text.
    const std::string shown = underlinePixels(0);
    const std::string hidden = underlinePixels(DT_HIDEPREFIX);
    const std::string off = underlinePixels(DT_NOPREFIX);
    EXPECT_NE(shown, hidden);
    EXPECT_NE(off, hidden); // DT_NOPREFIX draws the ampersand itself
    SIZE start{};
    GetTextExtentPoint32A(m_canvas.Dc(), "Start", 5, &start);
    RECT rect{0, 0, 200, 60};
    DrawTextA(m_canvas.Dc(), "&Start", -1, &rect, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(start.cx, rect.right) << "the prefix character takes no room";
}

TEST_F(TextCanvas, WordBreakWrapsIntoTheRectangle) {
    const char* text = "본 프로그램은 모기퇴치용 무료 프로그램으로 문서/서식 포탈사이트 "
                       "Nuvorix에서 제공합니다.";
    // Integer arithmetic makes the width 1281 / 4 = 320. The bottom can start at 0 because, with
    // DT_WORDBREAK, DT_CALCRECT takes the width as the wrapping limit and works out the height.
    RECT rect{0, 0, 183 * 7 / 4, 0};
    const int height = DrawTextA(m_canvas.Dc(), text, -1, &rect, DT_WORDBREAK | DT_CALCRECT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(m_canvas.Dc(), &metrics);
    EXPECT_GE(height, 2 * metrics.tmHeight);
    EXPECT_LE(rect.right, 183 * 7 / 4);
    RECT box{0, 0, 183 * 7 / 4, 60};
    DrawTextA(m_canvas.Dc(), text, -1, &box, DT_WORDBREAK);
    const RECT ink = InkBounds(m_canvas);
    EXPECT_LE(ink.right, box.right);
    // Ink below the height of one line shows that drawing wraps as well, not just measuring.
    EXPECT_GT(ink.bottom, metrics.tmHeight);
}

TEST_F(TextCanvas, DrawTextClipsToItsRectangleUnlessNoClip) {
    // Deliberately too small for the word in both directions, so that clipping has something to
    // cut off.
    RECT rect{0, 0, 12, 6};
    DrawTextA(m_canvas.Dc(), "Frequency", -1, &rect, DT_SINGLELINE);
    RECT ink = InkBounds(m_canvas);
    EXPECT_LE(ink.right, 12);
    EXPECT_LE(ink.bottom, 6);
    m_canvas.Fill(kWhite);
    DrawTextA(m_canvas.Dc(), "Frequency", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    ink = InkBounds(m_canvas);
    EXPECT_GT(ink.right, 12);
}

TEST_F(TextCanvas, AlignmentAndOpaqueBackground) {
    SIZE size{};
    GetTextExtentPoint32A(m_canvas.Dc(), "Ab", 2, &size);
    SetBkMode(m_canvas.Dc(), OPAQUE);
    SetBkColor(m_canvas.Dc(), kBlue);
    SetTextAlign(m_canvas.Dc(), TA_RIGHT | TA_BOTTOM);
    // With right and bottom alignment, (100, 40) is the lower right corner of the text cell. The
    // opaque mode paints the whole cell, so the ink box must equal the measured extent exactly,
    // not just the outline of the glyphs.
    TextOutA(m_canvas.Dc(), 100, 40, "Ab", 2);
    SetTextAlign(m_canvas.Dc(), TA_LEFT | TA_TOP);
    const RECT ink = InkBounds(m_canvas);
    EXPECT_EQ(100 - size.cx, ink.left);
    EXPECT_EQ(100, ink.right);
    EXPECT_EQ(40 - size.cy, ink.top);
    EXPECT_EQ(40, ink.bottom);
    // The cell's top left pixel lies outside the letter strokes, so it shows the background
    // colour.
    EXPECT_EQ(kBlue, m_canvas.At(100 - size.cx, 40 - size.cy));
}

TEST_F(TextCanvas, ExtTextOutOpaqueFillsItsRectangleWithoutText) {
    SetBkColor(m_canvas.Dc(), kRed);
    RECT rect{2, 3, 6, 5};
    // The fill must not depend on there being text: the length is 0, and the rectangle alone
    // decides what is painted. Its exclusive edges give 4 by 2 red pixels, x from 2 to 5 and y
    // from 3 to 4.
    EXPECT_TRUE(ExtTextOutA(m_canvas.Dc(), 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr));
    EXPECT_EQ("", m_canvas.Check("ext_text_out_opaque", [](int x, int y) {
        return x >= 2 && x < 6 && y >= 3 && y < 5 ? kRed : kWhite;
    }));
}

TEST_F(TextCanvas, DisabledTextIsEmbossedInHighlightAndShadow) {
    // A green canvas of its own, as a highlight in white could not be told from the fixture's
    // white background.
    Canvas canvas(80, 30, kGreen);
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    // The text travels as a pointer in the LPARAM. The zero length and zero sizes leave DrawStateA
    // to measure the string itself.
    EXPECT_TRUE(DrawStateA(canvas.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>("OK"), 0, 5, 5,
                           0, 0, DST_TEXT | DSS_DISABLED));
    int light = 0;
    int shadow = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            light += canvas.At(x, y) == GetSysColor(COLOR_3DHILIGHT) ? 1 : 0;
            shadow += canvas.At(x, y) == GetSysColor(COLOR_3DSHADOW) ? 1 : 0;
        }
    }
    EXPECT_GT(light, 0);
    EXPECT_GT(shadow, 0);
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(TextCanvas, TextOnAMonochromeBitmapIsBlackOrWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(40, 20, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    // Sets every pixel to white first, so that the black ones counted below come from the text.
    PatBlt(dc, 0, 0, 40, 20, WHITENESS);
    TextOutA(dc, 0, 0, "Wg", 2);
    int black = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            // One bit per pixel leaves no room for blended edges, so any third colour would mean
            // the glyphs were not reduced to two.
            ASSERT_TRUE(pixel == kBlack || pixel == kWhite);
            black += pixel == kBlack ? 1 : 0;
        }
    }
    EXPECT_GT(black, 10);
    // The bitmap has to leave the device context before DeleteObject, which fails on a bitmap that
    // is still selected.
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST_F(TextCanvas, EndEllipsisKeepsALongLabelInsideItsRectangle) {
    const char* text = "컴퓨터 사운드 테스트 Frequency Delay Step";
    RECT rect{10, 10, 70, 40};
    // DT_NOCLIP takes clipping out of play, so only shortening the text can keep it within the 60
    // pixel width. The limit of 71 below allows one pixel of overhang past the right edge of 70.
    DrawTextA(m_canvas.Dc(), text, -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    const RECT ink = InkBounds(m_canvas);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 71);
    // Measures from a copy, as DT_CALCRECT overwrites the rectangle it is given.
    RECT measured = rect;
    DrawTextA(m_canvas.Dc(), text, -1, &measured, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(measured.right, 70);
}

} // namespace
