// Device context state: defaults, selection, objects and their descriptions, surface contexts.

#include "canvas.h"
#include "platform/gdi/stock_fonts.h"

#include <thread>
#include <vector>

namespace {

// Exercises the state a device context carries: its default objects and colours, selection and
// ownership of pens, brushes and bitmaps, origins, and the records that describe objects. Most
// tests build a bare memory context with CreateCompatibleDC(nullptr) or a Canvas, change one piece
// of state and read it back through GDI. The later ones draw through contexts over a shared
// Surface or over a reader callback and then compare pixels. Order matters throughout: a bitmap
// has to leave one context before another can take it, and objects are normally deselected before
// they are deleted.
TEST(DeviceContext, FreshMemoryContextDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetCurrentObject(dc, OBJ_BRUSH));
    EXPECT_EQ(GetStockObject(BLACK_PEN), GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), GetCurrentObject(dc, OBJ_FONT));
    EXPECT_EQ(RGB(255, 255, 255), GetBkColor(dc));
    EXPECT_EQ(RGB(0, 0, 0), GetTextColor(dc));
    EXPECT_EQ(OPAQUE, GetBkMode(dc));
    EXPECT_EQ(R2_COPYPEN, GetROP2(dc));
    EXPECT_EQ(MM_TEXT, GetMapMode(dc));
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(reinterpret_cast<HGDIOBJ>(dc)));
    BITMAP bitmap{};
    // A new memory context holds a one-pixel monochrome bitmap until a real one is selected, which
    // is why the clip box below is also one pixel wide.
    GetObjectA(reinterpret_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), sizeof bitmap, &bitmap);
    EXPECT_EQ(1, bitmap.bmWidth);
    EXPECT_EQ(1, bitmap.bmHeight);
    EXPECT_EQ(1, bitmap.bmBitsPixel);
    RECT box{};
    EXPECT_EQ(SIMPLEREGION, GetClipBox(dc, &box));
    EXPECT_EQ(1, box.right);
    EXPECT_EQ(96, GetDeviceCaps(dc, LOGPIXELSX));
    EXPECT_EQ(96, GetDeviceCaps(dc, LOGPIXELSY));
    EXPECT_EQ(DT_RASDISPLAY, GetDeviceCaps(dc, TECHNOLOGY));
    // The colour depth reported here describes the display device, so it is 32 even while the
    // selected bitmap has 1 bit per pixel.
    EXPECT_EQ(32, GetDeviceCaps(dc, BITSPIXEL));
    EXPECT_TRUE(DeleteDC(dc));
    // The first call ended the handle, so deleting it again has to report failure.
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(DeviceContext, SelectObjectReturnsThePreviousObjectOfItsKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_EQ(GetStockObject(BLACK_PEN), SelectObject(dc, red));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), SelectObject(dc, blue));
    // Selecting the null pen both checks that red was current and frees it, so that red is no
    // longer in use when it is deleted below.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(red), SelectObject(dc, GetStockObject(NULL_PEN)));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(blue), GetCurrentObject(dc, OBJ_BRUSH));
    // A value that is no object handle yields null and must leave the selection alone; the next
    // check still gets blue back as the previous brush.
    EXPECT_EQ(nullptr, SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x7777)));
    // A brush given as colour index + 1.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(blue),
              SelectObject(dc, reinterpret_cast<HBRUSH>(COLOR_MENU + 1)));
    // By now neither object is selected: the null pen replaced red and the system colour brush
    // replaced blue.
    DeleteObject(red);
    DeleteObject(blue);
    DeleteDC(dc);
}

TEST(DeviceContext, ABitmapLivesInOneMemoryContextAtATime) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    // The previous bitmap is kept because selecting it again is how this context gives up the new
    // one without being deleted.
    HGDIOBJ old = SelectObject(first, bitmap);
    EXPECT_NE(nullptr, old);
    // While the first context holds the bitmap, the second is refused with null instead of sharing
    // it.
    EXPECT_EQ(nullptr, SelectObject(second, bitmap));
    SelectObject(first, old);
    EXPECT_NE(nullptr, SelectObject(second, bitmap));
    DeleteDC(second); // releases the bitmap
    EXPECT_NE(nullptr, SelectObject(first, bitmap));
    // The context goes first so that the bitmap is free when DeleteObject is expected to succeed.
    DeleteDC(first);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(DeviceContext, CompatibleBitmapOfAColourContextIsColour) {
    Canvas canvas(2, 2);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.Dc(), 5, 3);
    BITMAP info{};
    // GetObjectA returns the number of bytes it wrote, here one full BITMAP record.
    EXPECT_EQ(static_cast<int>(sizeof(BITMAP)), GetObjectA(bitmap, sizeof info, &info));
    EXPECT_EQ(5, info.bmWidth);
    EXPECT_EQ(3, info.bmHeight);
    EXPECT_EQ(32, info.bmBitsPixel);
    // A row takes 5 pixels of 4 bytes each, so 20 bytes.
    EXPECT_EQ(20, info.bmWidthBytes);
    DeleteObject(bitmap);
}

TEST(DeviceContext, OriginsAndCoordinateConversion) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Seeded with 9 so that the check below proves the call wrote the replaced origin, which was
    // 0.
    POINT previous{9, 9};
    SetWindowOrgEx(dc, 10, 20, &previous);
    EXPECT_EQ(0, previous.x);
    SetViewportOrgEx(dc, 1, 2, nullptr);
    POINT points[2] = {{10, 20}, {15, 30}};
    // Device = logical - window origin + viewport origin. For the second point, x is 15 - 10 + 1 =
    // 6 and y is 30 - 20 + 2 = 12.
    LPtoDP(dc, points, 2);
    EXPECT_EQ(1, points[0].x);
    EXPECT_EQ(2, points[0].y);
    EXPECT_EQ(6, points[1].x);
    EXPECT_EQ(12, points[1].y);
    // The inverse conversion runs on the same array in place, so the second point returns to its
    // starting value: 6 - 1 + 10 = 15 and 12 - 2 + 20 = 30.
    DPtoLP(dc, points, 2);
    EXPECT_EQ(15, points[1].x);
    EXPECT_EQ(30, points[1].y);
    // A refused mapping mode returns 0, and the mode in force must stay as it was.
    EXPECT_EQ(0, SetMapMode(dc, 8));
    EXPECT_EQ(MM_TEXT, GetMapMode(dc));
    DeleteDC(dc);
}

TEST(Objects, DescriptionsHaveTheirRecordSizes) {
    // A null buffer asks for the record size alone. A LOGFONTA is five 4-byte values, eight single
    // bytes and a 32-byte face name: 20 + 8 + 32 = 60.
    EXPECT_EQ(60, GetObjectA(GetStockObject(DEFAULT_GUI_FONT), 0, nullptr));
    LOGFONTA font{};
    EXPECT_EQ(60, GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font));
    EXPECT_EQ(kGuiFontHeight, font.lfHeight);
    EXPECT_EQ(FW_NORMAL, font.lfWeight);
    LOGFONTA system{};
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system);
    EXPECT_EQ(FW_BOLD, system.lfWeight);
    // The stock font's own record is changed and used to create a new font, so the face name must
    // survive the round trip along with the two changed fields.
    font.lfWeight = FW_BOLD;
    font.lfUnderline = 1;
    HFONT bold = CreateFontIndirectA(&font);
    LOGFONTA back{};
    EXPECT_EQ(60, GetObjectA(bold, sizeof back, &back));
    EXPECT_EQ(FW_BOLD, back.lfWeight);
    EXPECT_EQ(1, back.lfUnderline);
    EXPECT_STREQ(font.lfFaceName, back.lfFaceName);
    // One byte short of the record gives 0, not a truncated description.
    EXPECT_EQ(0, GetObjectA(bold, 59, &back)); // too small
    DeleteObject(bold);

    HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(1, 2, 3));
    LOGPEN logPen{};
    GetObjectA(pen, sizeof logPen, &logPen);
    EXPECT_EQ(static_cast<UINT>(PS_INSIDEFRAME), logPen.lopnStyle);
    // LOGPEN keeps the width in the x member of a POINT.
    EXPECT_EQ(3, logPen.lopnWidth.x);
    EXPECT_EQ(RGB(1, 2, 3), logPen.lopnColor);
    DeleteObject(pen);
}

TEST(Objects, StockObjectsSurviveDeletion) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but does nothing, so the shared handle still names a
    // brush afterwards.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(white));
    EXPECT_EQ(nullptr, GetStockObject(99));
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_TRUE(DeleteObject(brush));
    // An ordinary brush, unlike a stock one, is really gone after the first deletion, and the
    // second must fail.
    EXPECT_FALSE(DeleteObject(brush));
}

TEST(Objects, DeletingASelectedPenKeepsTheContextDrawing) {
    Canvas canvas(4, 1);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(canvas.Dc(), red);
    // The pen is deliberately deleted while still selected; the context must go on drawing with
    // it.
    DeleteObject(red);
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    // The end point is left out, so a line from x = 0 to x = 2 colours pixels 0 and 1 only.
    LineTo(canvas.Dc(), 2, 0);
    EXPECT_EQ("", canvas.CheckArt("deleted_pen", {"RR.."}));
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
}

TEST(Objects, PatternBrushTilesFromTheBrushOrigin) {
    const std::array<std::uint8_t, 4> bits = {0x80, 0, 0x40, 0}; // 2 x 2: K W / W K
    // Monochrome rows are padded to two bytes, so the second and fourth bytes of the array are
    // filler.
    HBITMAP pattern = CreateBitmap(2, 2, 1, 1, bits.data());
    HBRUSH brush = CreatePatternBrush(pattern);
    // The brush must not depend on the bitmap it was made from, so the bitmap goes before the
    // brush is first used.
    DeleteObject(pattern);
    Canvas canvas(4, 2);
    // A monochrome pattern has no colours of its own: clear bits take the text colour and set bits
    // the background colour at the time of the fill.
    SetTextColor(canvas.Dc(), kRed);
    SetBkColor(canvas.Dc(), kBlue);
    RECT all{0, 0, 4, 2};
    FillRect(canvas.Dc(), &all, brush);
    EXPECT_EQ("", canvas.CheckArt("pattern_brush", {"BRBR", "RBRB"}));
    DeleteObject(brush);
}

TEST(Objects, DibSectionsExposeTopDownPixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    // A negative height asks for top-down rows, so the first row in memory is the top of the
    // picture.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, dib);
    // The memory layout is 0x00RRGGBB, whereas a COLORREF keeps red in its lowest byte; GetPixel
    // below has to convert between them.
    static_cast<std::uint32_t*>(bits)[3 + 2] = 0x00FF0000; // row 1, column 2: red
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    EXPECT_EQ(kRed, GetPixel(dc, 2, 1));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    info.bmiHeader.biHeight = 2; // bottom-up sections are refused
    EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

TEST(SurfaceDc, DrawsAtItsOriginWithinTheSystemClip) {
    auto surface = std::make_shared<Surface>(10, 6, PixelFromColorRef(kGreen));
    const Region visible(RECT{2, 1, 10, 6});
    // The origin and the visible region are both given in surface coordinates, while drawing and
    // the clip box use coordinates relative to the origin.
    HDC dc = CreateSurfaceDC(surface, POINT{3, 2}, &visible);
    ASSERT_TRUE(IsSurfaceDC(dc));
    EXPECT_EQ(static_cast<DWORD>(OBJ_DC), GetObjectType(reinterpret_cast<HGDIOBJ>(dc)));
    RECT box{};
    GetClipBox(dc, &box); // in the context's own coordinates
    // The visible region minus the origin: left is 2 - 3 = -1, top is 1 - 2 = -1 and right is 10 -
    // 3 = 7.
    EXPECT_EQ(-1, box.left);
    EXPECT_EQ(-1, box.top);
    EXPECT_EQ(7, box.right);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT rect{-3, -2, 2, 1};
    FillRect(dc, &rect, red);
    // Logical (-3..1, -2..0) is surface (0..4, 0..2), of which x >= 2 and y >= 1 are visible.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // This bool hides the brush of the same name inside the loop only; the
            // DeleteObject(red) further down means the brush.
            const bool red = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(red ? kRed : kGreen, ColorRefFromPixel(surface->Pixel(x, y)))
                << x << "," << y;
        }
    }
    // An application clip narrows further but never widens the system clip.
    SelectClipRgn(dc, nullptr);
    HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
    EXPECT_EQ(nullptr, SelectObject(dc, bitmap)); // a surface context takes no bitmap
    DeleteObject(bitmap);
    EXPECT_TRUE(SetSurfaceDCSystemClip(dc, nullptr));
    GetClipBox(dc, &box);
    // Without the system clip the whole surface is reachable, and its left edge lies at 0 - 3 =
    // -3.
    EXPECT_EQ(-3, box.left);
    DeleteObject(red);
    DeleteDC(dc);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(IsSurfaceDC(memory));
    // Moving the origin this way works on surface contexts only, so a memory context is refused.
    EXPECT_FALSE(SetSurfaceDCOrigin(memory, POINT{1, 1}));
    DeleteDC(memory);
}

// The screen's context: a copy out of it asks its reader for the copied rectangle alone,
// stretched and mirrored copies included, and GetPixel for one pixel.
TEST(SurfaceDc, AReadThroughContextReadsOnlyWhatIsTaken) {
    std::vector<RECT> asked;
    // The reader records each request and paints every pixel with its own screen position, red for
    // x and green for y. A copied pixel thus tells where it came from, as long as the coordinates
    // stay below 256.
    HDC screen = CreateReadThroughDC([&](const RECT& area, Surface& out) {
        asked.push_back(area);
        // The surface has to be sized to the requested area before its pixels are set.
        out.Resize(area.right - area.left, area.bottom - area.top);
        for (int y = 0; y < out.Height(); ++y) {
            for (int x = 0; x < out.Width(); ++x) {
                out.SetPixel(x, y, PixelFromColorRef(RGB(area.left + x, area.top + y, 7)));
            }
        }
        return true;
    });
    ASSERT_NE(screen, nullptr);
    const RECT kFirst{200, 100, 203, 102};
    const RECT kSecond{50, 60, 54, 61};
    const RECT kThird{30, 40, 31, 41};
    Canvas canvas(8, 6, kGreen);
    EXPECT_TRUE(BitBlt(canvas.Dc(), 1, 1, 3, 2, screen, 200, 100, SRCCOPY));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(EqualRect(&asked[0], &kFirst));
    EXPECT_EQ(canvas.At(1, 1), RGB(200, 100, 7));
    // The target pixel (3, 2) is (2, 1) into the copy, so it shows source (202, 101).
    EXPECT_EQ(canvas.At(3, 2), RGB(202, 101, 7));
    EXPECT_EQ(canvas.At(0, 0), kGreen) << "outside the copy";

    // A width of -2 from x = 4 runs leftwards over columns 3 and 2. The reader must still be asked
    // for an ordinary, unmirrored rectangle, the full 4 by 1 source.
    EXPECT_TRUE(StretchBlt(canvas.Dc(), 4, 0, -2, 2, screen, 50, 60, 4, 1, SRCCOPY));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(EqualRect(&asked[1], &kSecond));
    EXPECT_EQ(canvas.At(3, 0), RGB(50, 60, 7)) << "mirrored: the source's left at the right";

    EXPECT_EQ(GetPixel(screen, 30, 40), RGB(30, 40, 7));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(EqualRect(&asked[2], &kThird));

    RECT fill{0, 0, 50, 50}; // drawing into it falls away
    EXPECT_NE(FillRect(screen, &fill, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    DeleteDC(screen);
}

// A screen that cannot be read leaves the copy's target as it was.
TEST(SurfaceDc, AReadThroughContextThatCannotReadCopiesNothing) {
    // A reader reports failure by returning false, here for every request.
    HDC screen = CreateReadThroughDC([](const RECT&, Surface&) { return false; });
    Canvas canvas(4, 4, kGreen);
    BitBlt(canvas.Dc(), 0, 0, 4, 4, screen, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(2, 2), kGreen);
    // With no colour to give, GetPixel answers CLR_INVALID.
    EXPECT_EQ(GetPixel(screen, 1, 1), CLR_INVALID);
    DeleteDC(screen);
}

TEST(Threads, WorkersDrawIntoTheirOwnMemoryContexts) {
    std::vector<std::thread> workers;
    // Sized before any thread starts and written at one index per worker, so the workers need no
    // lock.
    std::vector<COLORREF> results(4, 0);
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it; the results are
        // shared by reference and outlive the workers through the joins below.
        workers.emplace_back([i, &results] {
            Canvas canvas(32, 32);
            HBRUSH brush = CreateSolidBrush(RGB(i * 10, 0, 0));
            // The first pass, n = 0, colours the whole canvas. Later fills and self-copies only
            // spread the same colour, so pixel (0, 0) must end with this worker's colour; anything
            // else means another thread interfered.
            for (int n = 0; n < 200; ++n) {
                RECT rect{n % 16, n % 16, 32, 32};
                FillRect(canvas.Dc(), &rect, brush);
                BitBlt(canvas.Dc(), 0, 0, 16, 16, canvas.Dc(), 16, 16, SRCCOPY);
            }
            DeleteObject(brush);
            results[static_cast<std::size_t>(i)] = canvas.At(0, 0);
        });
    }
    // All workers are joined before the results are read, which makes their writes visible here.
    for (auto& worker : workers) {
        worker.join();
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RGB(i * 10, 0, 0), results[static_cast<std::size_t>(i)]);
    }
}

} // namespace
