// Icons, image lists and DrawStateA with images.

#include "canvas.h"
#include "platform/gdi/system_bitmaps.h"

namespace {

// A 2 x 2 icon: red at (0, 0), blue at (1, 1), the other two pixels transparent.
HICON MakeIcon() {
    // The caller owns the returned icon and has to destroy it.
    HBITMAP colour = CreateBitmap(2, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    SetPixel(dc, 0, 0, kRed);
    SetPixel(dc, 1, 1, kBlue);
    // The bitmap must leave the context before the icon is built from it and before it can be
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    // A set mask bit keeps the background and a clear one shows the colour bitmap, so the two
    // clear bits match the two painted pixels.
    const std::array<std::uint8_t, 4> maskBits = {0x40, 0, 0x80, 0}; // 0 1 / 1 0
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskBits.data());
    // TRUE makes an icon rather than a cursor; the two zeros are the hot spot.
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask); // the icon keeps copies
    DeleteObject(colour);
    return icon;
}

TEST(Icons, DrawThroughTheirMask) {
    HICON icon = MakeIcon();
    ASSERT_NE(nullptr, icon);
    Canvas canvas(4, 3);
    EXPECT_TRUE(DrawIcon(canvas.Dc(), 1, 1, icon));
    EXPECT_EQ("", canvas.CheckArt("icon", {"....", ".R..", "..B."}));
    // Stretching to 4 by 2 doubles each column and keeps the rows. The new picture lands on the
    // old one: in row 1 the earlier red at x = 1 survives because the icon is transparent there.
    EXPECT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL));
    EXPECT_EQ("", canvas.CheckArt("icon_stretched", {"RR..", ".RBB", "..B."}));
    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed icon is no longer a valid handle, so the second call must fail.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Icons, GetIconInfoGivesCopiesTheCallerOwns) {
    HICON icon = MakeIcon();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(1, mask.bmBitsPixel);
    EXPECT_EQ(2, mask.bmWidth);
    // The returned bitmaps are fit to build a second icon, which must not depend on them, as they
    // are deleted before it is drawn.
    HICON copy = CreateIconIndirect(&info);
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    Canvas canvas(2, 2);
    DrawIcon(canvas.Dc(), 0, 0, copy);
    EXPECT_EQ("", canvas.CheckArt("icon_copy", {"R.", ".B"}));
    EXPECT_EQ(2, GetIconSize(copy).cx);
    DestroyIcon(copy);
    DestroyIcon(icon);
}

TEST(Icons, MonochromeIconHasAndAndXorHalves) {
    // AND half: 0 1 / 1 1; XOR half: 0 0 / 0 1 -> black, keep / keep, invert.
    const std::array<std::uint8_t, 8> bits = {0x40, 0, 0xC0, 0, 0x00, 0, 0x40, 0};
    // Without a colour bitmap the mask holds both halves, one above the other, so 2 by 4 bits
    // describe a 2 by 2 cursor.
    HBITMAP mask = CreateBitmap(2, 4, 1, 1, bits.data());
    ICONINFO info{FALSE, 1, 1, mask, nullptr};
    HCURSOR cursor = CreateIconIndirect(&info);
    DeleteObject(mask);
    // On white, an inverted pixel shows as black and a kept one as white, which gives the expected
    // K W / W K.
    Canvas canvas(2, 2, kWhite);
    DrawIcon(canvas.Dc(), 0, 0, cursor);
    EXPECT_EQ("", canvas.CheckArt("cursor", {"KW", "WK"}, kWhite));
    DestroyCursor(cursor);
}

TEST(ImageLists, MaskedImagesDrawTransparentlyAndAsIcons) {
    const COLORREF magenta = RGB(255, 0, 255);
    HBITMAP strip = CreateBitmap(4, 2, 1, 32, nullptr); // two 2 x 2 images
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    HBRUSH key = CreateSolidBrush(magenta);
    RECT all{0, 0, 4, 2};
    // The whole strip starts in the key colour, so only the two pixels set next remain visible in
    // the images.
    FillRect(dc, &all, key);
    DeleteObject(key);
    SetPixel(dc, 0, 0, kRed);
    SetPixel(dc, 3, 1, kBlue);
    SelectObject(dc, old);
    DeleteDC(dc);

    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 2, 2);
    // The result is the index of the first image added. The strip is 4 wide and an image 2, so one
    // call adds two images.
    EXPECT_EQ(0, ImageList_AddMasked(list, strip, magenta));
    DeleteObject(strip);
    EXPECT_EQ(2, ImageList_GetImageCount(list));
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(2, cx);

    Canvas canvas(4, 2);
    EXPECT_TRUE(ImageList_Draw(list, 0, canvas.Dc(), 0, 0, ILD_TRANSPARENT));
    // While the list has no background colour, ILD_NORMAL leaves the masked pixels alone just like
    // ILD_TRANSPARENT.
    EXPECT_TRUE(ImageList_Draw(list, 1, canvas.Dc(), 2, 0, ILD_NORMAL));
    EXPECT_EQ("", canvas.CheckArt("image_list", {"R...", "...B"}));
    // Valid indices are 0 and 1, so 2 is refused.
    EXPECT_FALSE(ImageList_Draw(list, 2, canvas.Dc(), 0, 0, ILD_NORMAL));

    ImageList_SetBkColor(list, kWhite);
    // With a background colour set, ILD_NORMAL paints the masked pixels white, which also covers
    // the blue pixel drawn there before.
    ImageList_Draw(list, 0, canvas.Dc(), 2, 0, ILD_NORMAL);
    EXPECT_EQ("", canvas.CheckArt("image_list_bk", {"R.RW", "..WW"}));

    HICON icon = ImageList_GetIcon(list, 1, ILD_NORMAL);
    Canvas other(2, 2);
    DrawIcon(other.Dc(), 0, 0, icon);
    // The icon stays transparent although the list now has a white background.
    EXPECT_EQ("", other.CheckArt("image_list_icon", {"..", ".B"}));
    DestroyIcon(icon);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(1, ImageList_GetImageCount(list));
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST(DrawState, MonoIconTakesTheBrushColour) {
    HICON icon = MakeIcon();
    HBRUSH grey = CreateSolidBrush(RGB(140, 140, 140));
    Canvas canvas(3, 3);
    // Only the icon's shape counts here: its red and its blue pixel both take the brush's grey,
    // and the transparent ones stay green.
    EXPECT_TRUE(DrawStateA(canvas.Dc(), grey, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 2,
                           2, DST_ICON | DSS_MONO));
    EXPECT_EQ("", canvas.Check("draw_state_mono", [](int x, int y) {
        return (x == 1 && y == 1) || (x == 2 && y == 2) ? RGB(140, 140, 140) : kGreen;
    }));
    DeleteObject(grey);
    DestroyIcon(icon);
}

TEST(DrawState, DisabledBitmapIsEmbossed) {
    // A single black pixel at (0, 0) of a 2 x 2 monochrome bitmap.
    const std::array<std::uint8_t, 4> bits = {0x40, 0, 0xC0, 0};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 1, bits.data());
    Canvas canvas(3, 3);
    // A size of zero by zero stands for the bitmap's own size.
    DrawStateA(canvas.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 0, 0, 0, 0,
               DST_BITMAP | DSS_DISABLED);
    // Read from the current scheme, so the test does not depend on fixed colour values.
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    EXPECT_EQ("", canvas.Check("draw_state_disabled", [&](int x, int y) {
        // The dark pixel appears twice, as shadow in place and as highlight one pixel right and
        // down. White source pixels draw nothing.
        return x == 0 && y == 0 ? shadow : x == 1 && y == 1 ? light : kGreen;
    }));
    DeleteObject(bitmap);
}

TEST(DrawState, NormalMonochromeBitmapUsesTextAndBackgroundColours) {
    const std::array<std::uint8_t, 4> bits = {0x40, 0, 0xC0, 0}; // K W / W W
    HBITMAP check = CreateBitmap(2, 2, 1, 1, bits.data());
    Canvas canvas(4, 3);
    // The clear bit takes the text colour and the set bits the background colour; unlike the
    // disabled state, every pixel of the bitmap is painted.
    SetTextColor(canvas.Dc(), kRed);
    SetBkColor(canvas.Dc(), kBlue);
    // A box wider than the bitmap draws the bitmap alone.
    DrawStateA(canvas.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(check), 0, 1, 0, 3, 3,
               DST_BITMAP);
    EXPECT_EQ("", canvas.CheckArt("draw_state_check", {".RB.", ".BB."}));
    DeleteObject(check);
}

} // namespace

namespace {

TEST(SystemBitmaps, CheckMarkIsAMonochromeTick) {
    HBITMAP check = CreateSystemBitmap(OBM_CHECK);
    ASSERT_NE(nullptr, check);
    BITMAP info{};
    GetObjectA(check, sizeof info, &info);
    EXPECT_EQ(1, info.bmBitsPixel);
    EXPECT_EQ(13, info.bmWidth);
    // Drawn as the menus do: ink in the text colour on the mark background.
    Canvas canvas(13, 13);
    SetTextColor(canvas.Dc(), kBlack);
    SetBkColor(canvas.Dc(), kWhite);
    DrawStateA(canvas.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(check), 0, 0, 0, 13, 13,
               DST_BITMAP);
    // Samples two ink pixels and one corner instead of the whole picture, enough to show that ink
    // and ground are not swapped.
    EXPECT_EQ(kBlack, canvas.At(9, 3));
    EXPECT_EQ(kBlack, canvas.At(5, 9));
    EXPECT_EQ(kWhite, canvas.At(0, 0));
    DeleteObject(check);
    // An identifier without a system bitmap gives null.
    EXPECT_EQ(nullptr, CreateSystemBitmap(1));
}

} // namespace
