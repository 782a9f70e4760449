// Block transfers: origins on both sides, format conversion, raster operations, stretching
// and overlapping copies.

#include "canvas.h"

#include <array>

namespace {

// A 4 x 4 source whose every pixel differs: RGB(16x, 16y, 200).
void Paint(Canvas& canvas) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            SetPixel(canvas.Dc(), x, y, RGB(16 * x, 16 * y, 200));
        }
    }
}

TEST(BitBlt, CopiesBetweenWindowOrigins) {
    Canvas source(4, 4);
    Paint(source);
    Canvas target(6, 6);
    // Device pixel is logical point minus origin: 6 - 5 = 1 in the target, 0 - (-1) = 1 in the
    // source.
    SetWindowOrgEx(target.Dc(), 5, 5, nullptr);
    SetWindowOrgEx(source.Dc(), -1, -1, nullptr);
    // Logical (6, 6) in the target is pixel (1, 1); logical (0, 0) in the source is (1, 1).
    EXPECT_TRUE(BitBlt(target.Dc(), 6, 6, 2, 3, source.Dc(), 0, 0, SRCCOPY));
    // Both sides start at pixel (1, 1), so a copied pixel keeps its coordinates and its colour
    // formula. Width 2 and height 3 cover x 1 to 2 and y 1 to 3; the rest stays the canvas's
    // green.
    EXPECT_EQ("", target.Check("blit_origins", [](int x, int y) {
        return x >= 1 && x < 3 && y >= 1 && y < 4 ? RGB(16 * x, 16 * y, 200) : kGreen;
    }));
}

TEST(BitBlt, SourceOutsideItsSurfaceIsNotTransferred) {
    Canvas source(4, 4);
    Paint(source);
    Canvas target(6, 6);
    // Target columns 0 and 1 would read source columns -2 and -1, and rows 4 and 5 lie below the
    // source. Those pixels must keep their green, while target (2, 0) takes source (0, 0).
    BitBlt(target.Dc(), 0, 0, 6, 6, source.Dc(), -2, 0, SRCCOPY);
    EXPECT_EQ("", target.Check("blit_outside", [](int x, int y) {
        return x >= 2 && y < 4 ? RGB(16 * (x - 2), 16 * y, 200) : kGreen;
    }));
}

TEST(BitBlt, ClipOfTheTargetApplies) {
    Canvas source(4, 4, kRed);
    Canvas target(4, 4);
    // Right and bottom are exclusive, so the hole is the 2 x 2 block of pixels 1 and 2 on each
    // axis.
    ExcludeClipRect(target.Dc(), 1, 1, 3, 3);
    BitBlt(target.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ("", target.CheckArt("blit_clip", {"RRRR", "R..R", "R..R", "RRRR"}));
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
    Canvas canvas(4, 4);
    Paint(canvas);
    // The copy moves down and right onto its own source. A plain forward loop would write (1, 1)
    // first and then read it for (2, 2), giving RGB(0, 0, 200) instead of the old RGB(16, 16,
    // 200).
    BitBlt(canvas.Dc(), 1, 1, 3, 3, canvas.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ("", canvas.Check("blit_overlap", [](int x, int y) {
        return x >= 1 && y >= 1 ? RGB(16 * (x - 1), 16 * (y - 1), 200) : RGB(16 * x, 16 * y, 200);
    }));
}

TEST(BitBlt, MonochromeSourceTakesTheTargetsTextAndBackgroundColours) {
    // Rows of 16 bits: 1010 0000 ..., 0101 0000 ...
    const std::array<std::uint8_t, 4> bits = {0xA0, 0x00, 0x50, 0x00};
    // Each row of bits is padded to 16 bits, hence two bytes for four pixels. The top four bits of
    // 0xA0 are 1010, which read white, black, white, black and come out as "BRBR".
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits.data());
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, mono);
    Canvas target(4, 2);
    SetTextColor(target.Dc(), kRed); // black source bits
    SetBkColor(target.Dc(), kBlue);  // white source bits
    BitBlt(target.Dc(), 0, 0, 4, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ("", target.CheckArt("blit_mono_to_colour", {"BRBR", "RBRB"}));
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteDC(memory);
}

TEST(BitBlt, ColourToMonochromeMarksTheSourceBackgroundWhite) {
    Canvas source(3, 1);
    SetPixel(source.Dc(), 1, 0, kRed);
    // The source's background colour decides the conversion: pixels equal to it become white and
    // others black. Green, red, green therefore gives white, black, white.
    SetBkColor(source.Dc(), kGreen);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateCompatibleBitmap(memory, 3, 1); // monochrome like the memory context
    BITMAP info{};
    ASSERT_EQ(static_cast<int>(sizeof info), GetObjectA(mask, sizeof info, &info));
    EXPECT_EQ(1, info.bmBitsPixel);
    HGDIOBJ old = SelectObject(memory, mask);
    BitBlt(memory, 0, 0, 3, 1, source.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(kWhite, GetPixel(memory, 0, 0));
    EXPECT_EQ(kBlack, GetPixel(memory, 1, 0));
    EXPECT_EQ(kWhite, GetPixel(memory, 2, 0));
    SelectObject(memory, old);
    DeleteObject(mask);
    DeleteDC(memory);
}

// One raster operation with the colour it must leave in a single pixel.
struct RopCase {
    DWORD rop;
    COLORREF expected; // destination 0x00F0F0, source 0x0FF00F (as COLORREF), brush 0x3C3C3C
};

TEST(BitBlt, RasterOperationsCombinePatternSourceAndDestination) {
    // The three values are chosen together: across their 24 bits, every one of the eight
    // combinations of pattern, source and destination bits occurs, so a wrong entry in an
    // operation's truth table shows up. SRCAND, for example, gives 0x0FF00F & 0x00F0F0 = 0x00F000.
    // Results that use ~ are masked because the complement also sets the top byte, which a colour
    // read back does not carry.
    const COLORREF d = 0x00F0F0;
    const COLORREF s = 0x0FF00F;
    const COLORREF p = 0x3C3C3C;
    const RopCase cases[] = {
        {SRCCOPY, s},
        {SRCAND, s & d},
        {SRCPAINT, s | d},
        {SRCINVERT, (s ^ d) & 0xFFFFFF},
        {NOTSRCCOPY, ~s & 0xFFFFFF},
        {SRCERASE, s & ~d & 0xFFFFFF},
        {NOTSRCERASE, ~(s | d) & 0xFFFFFF},
        {MERGECOPY, p & s},
        {MERGEPAINT, (~s | d) & 0xFFFFFF},
        {PATCOPY, p},
        {PATINVERT, (p ^ d) & 0xFFFFFF},
        {PATPAINT, (p | ~s | d) & 0xFFFFFF},
        {DSTINVERT, ~d & 0xFFFFFF},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
    };
    Canvas source(1, 1, s);
    for (const RopCase& c : cases) {
        // A new target for each case, since the previous operation has overwritten the destination
        // colour.
        Canvas target(1, 1, d);
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ old = SelectObject(target.Dc(), brush);
        EXPECT_TRUE(BitBlt(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, c.rop));
        EXPECT_EQ(c.expected, target.At(0, 0)) << std::hex << c.rop;
        SelectObject(target.Dc(), old);
        DeleteObject(brush);
    }
}

TEST(StretchBlt, DoublesAndMirrorsByNearestPixel) {
    Canvas source(2, 2);
    Paint(source);
    Canvas target(4, 4);
    SetStretchBltMode(target.Dc(), COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(target.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 2, 2, SRCCOPY));
    // Each source pixel covers a 2 x 2 block: target x 0 and 1 read source column 0, x 2 and 3
    // read column 1. Blended colours would fail the exact comparison.
    EXPECT_EQ("", target.Check("stretch_double",
                               [](int x, int y) { return RGB(16 * (x / 2), 16 * (y / 2), 200); }));
    // A negative source height turns the picture upside down.
    StretchBlt(target.Dc(), 0, 0, 4, 4, source.Dc(), 0, 2, 2, -2, SRCCOPY);
    // Starting at source y 2 with height -2 walks upwards from row 1. Target rows 0 and 1 show
    // source row 1, and rows 2 and 3 show row 0.
    EXPECT_EQ("", target.Check("stretch_flip", [](int x, int y) {
        return RGB(16 * (x / 2), 16 * (1 - y / 2), 200);
    }));
}

TEST(TransparentBlt, SkipsTheTransparentColour) {
    Canvas source(3, 1, kBlue);
    SetPixel(source.Dc(), 1, 0, kRed);
    Canvas target(3, 1);
    // Blue is the key here, so only the red middle pixel is written and the target's green stays
    // on both sides.
    TransparentBlt(target.Dc(), 0, 0, 3, 1, source.Dc(), 0, 0, 3, 1, kBlue);
    EXPECT_EQ("", target.CheckArt("transparent_blt", {".R."}));
}

TEST(PatBlt, FillsWithTheBrushAndRejectsSourceOperations) {
    Canvas canvas(3, 2);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.Dc(), red);
    EXPECT_TRUE(PatBlt(canvas.Dc(), 1, 0, 2, 1, PATCOPY));
    // SRCCOPY needs a source and PatBlt has none, so the call must fail and leave pixel (0, 0)
    // green.
    EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 1, 1, SRCCOPY));
    // Only the first row is drawn as art; the missing second row is expected to be background,
    // which shows that the fill kept to height 1.
    EXPECT_EQ("", canvas.CheckArt("pat_blt", {".RR"}));
    SelectObject(canvas.Dc(), old);
    DeleteObject(red);
}

} // namespace
