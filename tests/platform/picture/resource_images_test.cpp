/*
 * Loads icons, cursors and bitmaps by resource id, from the program and from the system, and
 * checks their handles, sizes, hot spots, pixels and errors. Transparency is judged by drawing:
 * IconCanvas paints a plain colour, draws the icon over it, and a pixel that still has that colour
 * was not covered. Handles that are shared are left alone, while the tests destroy the others
 * themselves.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/module_path.h"
#include "platform/base/resource_formats.h"
#include "platform/base/resource_table.h"
#include "platform/gdi/gdi.h"
#include "platform/picture/resource_images.h"

#include <gtest/gtest.h>

namespace {

// A damaged icon and bitmap beside the good ones of fixtures/images.rc.
const BYTE kBroken[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0};
// One damaged block under the same id as icon group and as bitmap, so both loaders meet it through
// the ordinary lookup.
const ResourceRecord kBrokenRecords[] = {
    {RT_GROUP_ICON, MAKEINTRESOURCEA(900), kBroken, sizeof(kBroken)},
    {RT_BITMAP, MAKEINTRESOURCEA(900), kBroken, sizeof(kBroken)},
};
// Being static, it is constructed before the tests run, so the records are in place when id 900 is
// looked up.
const ResourceRegistrar kBrokenRegistrar(kBrokenRecords, std::size(kBrokenRecords));

// Stands for "nothing drawn here", so it must differ from the icon's colour at each pixel a test
// expects to be covered.
const COLORREF kBackground = RGB(10, 200, 30);

// Draws the icon at its own size on a plain background and returns the context to read.
class IconCanvas {
public:
    explicit IconCanvas(HICON icon) {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // The negative height makes the rows run top-down, and 40 x 40 leaves a margin around a 32
        // x 32 icon.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(kBackground);
        const RECT all{0, 0, 40, 40};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
        // Zero width and height without DI_DEFAULTSIZE mean the size of the icon itself, not the
        // system's.
        DrawIconEx(m_dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    }
    ~IconCanvas() {
        // The context must let go of the bitmap before the bitmap can be deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // The icon is drawn at 0, 0, so these are also the icon's own coordinates.
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

HINSTANCE Module() {
    // A null name means the running program, here the test executable.
    return GetModuleHandleA(nullptr);
}

} // namespace

TEST(ResourceImages, IconsAreSharedAtTheSystemSizeAndDrawThroughTheirMask) {
    HICON icon = LoadIconA(Module(), MAKEINTRESOURCEA(128));
    ASSERT_NE(icon, nullptr);
    // A second load gives the same handle back, which is why this test does not destroy it.
    EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCEA(128)), icon);
    const SIZE size = GetIconSize(icon);
    EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYICON));

    const IconCanvas canvas(icon);
    EXPECT_EQ(canvas.At(0, 0), kBackground); // outside the round badge
    EXPECT_EQ(canvas.At(31, 31), kBackground);
    EXPECT_NE(canvas.At(16, 30), kBackground); // inside it
    EXPECT_NE(canvas.At(16, 16), kBackground);
}

TEST(ResourceImages, LoadImageChoosesTheSizeAskedFor) {
    for (int size : {16, 32, 24}) {
        SCOPED_TRACE(size);
        auto icon = static_cast<HICON>(
            LoadImageA(Module(), MAKEINTRESOURCEA(165), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(GetIconSize(icon).cx, size);
        // Loaded without LR_SHARED, so the handle belongs to the test.
        EXPECT_TRUE(DestroyIcon(icon));
    }
    // Without a size or LR_DEFAULTSIZE the first image's own size.
    auto own = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(165), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetIconSize(own).cx, 32);
    DestroyIcon(own);
}

TEST(ResourceImages, CursorsKeepTheirHotSpot) {
    HCURSOR hand = static_cast<HCURSOR>(LoadImageA(Module(), MAKEINTRESOURCEA(158), IMAGE_CURSOR, 0,
                                                   0, LR_DEFAULTSIZE | LR_SHARED));
    ASSERT_NE(hand, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 6u);
    EXPECT_EQ(info.yHotspot, 0u);
    // GetIconInfo hands out bitmaps that the caller must delete; info is used again below, and the
    // next call would overwrite these handles.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);

    struct Case {
        LPCSTR name;
        DWORD hotX, hotY;
    };
    for (const Case& c : {Case{IDC_ARROW, 0, 0}, Case{IDC_HAND, 6, 0}, Case{IDC_IBEAM, 3, 8}}) {
        // A null module asks for the system's own cursors instead of the program's.
        auto cursor = static_cast<HCURSOR>(
            LoadImageA(nullptr, c.name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        ASSERT_NE(cursor, nullptr);
        // With LR_SHARED the same request must return the same handle rather than a second cursor.
        EXPECT_EQ(LoadImageA(nullptr, c.name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED),
                  cursor);
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_EQ(info.xHotspot, c.hotX);
        EXPECT_EQ(info.yHotspot, c.hotY);
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
        // The hot spot is a drawn pixel, not a transparent one.
        const IconCanvas canvas(cursor);
        EXPECT_NE(canvas.At(static_cast<int>(c.hotX), static_cast<int>(c.hotY)), kBackground);
        EXPECT_EQ(canvas.At(31, 31), kBackground);
    }
}

TEST(ResourceImages, BitmapsAreNewObjectsWithTheirPixels) {
    struct Case {
        WORD id;
        int width, height;
        // Expected at the upper left and at the lower right alike, so a picture whose rows or
        // columns end too early is noticed as well.
        COLORREF corner;
    };
    for (const Case& c :
         {Case{148, 16, 16, RGB(226, 222, 199)}, Case{160, 81, 81, RGB(255, 255, 255)},
          Case{129, 80, 15, RGB(192, 192, 192)}}) {
        SCOPED_TRACE(c.id);
        HBITMAP bitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(c.id));
        ASSERT_NE(bitmap, nullptr);
        const SIZE size = GetBitmapSize(bitmap);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 0), c.corner);
        EXPECT_EQ(GetPixel(dc, c.width - 1, c.height - 1), c.corner);
        // Deselecting comes first because the DeleteObject checked below would fail on a bitmap
        // that is still selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(ResourceImages, TheSystemCheckMarkIsMonochrome) {
    HBITMAP check = LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CHECK));
    ASSERT_NE(check, nullptr);
    BITMAP info{};
    // GetObjectA returns the number of bytes it wrote, so a full structure means the fields below
    // are filled in.
    ASSERT_EQ(GetObjectA(check, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 13);
    EXPECT_EQ(info.bmHeight, 13);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, check);
    EXPECT_EQ(GetPixel(dc, 5, 8), RGB(0, 0, 0));       // the mark
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)); // around it
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(check);
}

TEST(ResourceImages, MissingAndDamagedPicturesFail) {
    struct Case {
        const char* what;
        HANDLE handle;
        DWORD error;
    };
    // Clears what earlier tests left behind, so the first error read below comes from the missing
    // icon.
    SetLastError(0);
    HANDLE missingIcon = LoadIconA(Module(), MAKEINTRESOURCEA(999));
    // Each error is saved right after its call, before the next load can replace it.
    const DWORD missingIconError = GetLastError();
    // The program does have a cursor 158, but a null module searches the system's, where this id
    // is unknown.
    HANDLE notSystem = LoadImageA(nullptr, MAKEINTRESOURCEA(158), IMAGE_CURSOR, 0, 0, LR_SHARED);
    const DWORD notSystemError = GetLastError();
    // Id 900 exists but cannot be decoded, so it must report invalid data, unlike id 999, which is
    // not found at all.
    HANDLE brokenIcon = LoadIconA(Module(), MAKEINTRESOURCEA(900));
    const DWORD brokenIconError = GetLastError();
    HANDLE brokenBitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(900));
    const DWORD brokenBitmapError = GetLastError();
    // 7 is none of IMAGE_BITMAP, IMAGE_ICON and IMAGE_CURSOR, so the load has to fail although the
    // id exists.
    HANDLE badType = LoadImageA(Module(), MAKEINTRESOURCEA(128), 7, 0, 0, 0);
    const DWORD badTypeError = GetLastError();
    for (const Case& c : {Case{"missing icon", missingIcon, missingIconError},
                          Case{"cursor the system lacks", notSystem, notSystemError},
                          Case{"damaged icon", brokenIcon, brokenIconError},
                          Case{"damaged bitmap", brokenBitmap, brokenBitmapError},
                          Case{"unknown image type", badType, badTypeError}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.handle, nullptr);
        EXPECT_NE(c.error, 0u);
    }
    EXPECT_EQ(missingIconError, static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(brokenIconError, static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(brokenBitmapError, static_cast<DWORD>(ERROR_INVALID_DATA));
}
