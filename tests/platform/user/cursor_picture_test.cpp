// A cursor's picture as a display backend gets it, from cursors compiled into the test's own
// resources (fixtures/cursors.rc).

#include "cursor_fixtures.h"
#include "platform/base/module_path.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/picture/resource_images.h"
#include "platform/user/input_api.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A size of 0 together with LR_DEFAULTSIZE asks for the system's cursor size. LR_SHARED, in the
// default flags, leaves the handle to the system, so a caller that means to destroy the cursor
// passes flags without it.
HCURSOR LoadTestCursor(WORD id, int size = 0, UINT flags = LR_DEFAULTSIZE | LR_SHARED) {
    return static_cast<HCURSOR>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                           IMAGE_CURSOR, size, size, flags));
}

// The first pixel that differs, or nothing.
testing::AssertionResult SamePixels(const Surface& pixels,
                                    const std::function<std::uint32_t(int, int)>& expected) {
    // Goes row by row from the top and stops at the first mismatch, so that a wrong picture gives
    // one readable line. The size is not compared here and an empty surface has no pixel to
    // differ, so width and height are checked by the caller.
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            if (pixels.Pixel(x, y) != expected(x, y)) {
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << pixels.Pixel(x, y)
                       << ", expected " << expected(x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(CursorPicture, ResourceCursorsGiveTheirPixelsAndHotSpot) {
    struct Case {
        const char* what;
        WORD id;
        int size; // as loaded; 0: the system's cursor size
        int side;
        POINT hotSpot;
        // A function, not an array, so that the doubled case can be put in terms of the plain one:
        // (63, 63) there is (31, 31) here.
        std::function<std::uint32_t(int, int)> pixel;
    };
    const Case cases[] = {
        {"monochrome", kFourKindsCursor, 0, 32, kFourKindsHotSpot, FourKindsPixel},
        {"32-bit with alpha", kAlphaCursor, 0, 32, kAlphaHotSpot, AlphaPixel},
        // Loaded at twice its size: every pixel doubled, the hot spot with it.
        {"monochrome at 64 x 64", kFourKindsCursor, 64, 64,
         POINT{2 * kFourKindsHotSpot.x, 2 * kFourKindsHotSpot.y},
         [](int x, int y) { return FourKindsPixel(x / 2, y / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Size 0 takes the default size, 64 an exact one. Neither flag value has LR_SHARED, since
        // the cursor is destroyed below.
        HCURSOR cursor = LoadTestCursor(c.id, c.size, c.size == 0 ? LR_DEFAULTSIZE : 0);
        ASSERT_NE(cursor, nullptr);
        Surface pixels;
        // Matches none of the expected hot spots, so a call that leaves it unset shows.
        POINT hotSpot{-1, -1};
        ASSERT_TRUE(CursorPicture(cursor, pixels, hotSpot));
        EXPECT_EQ(pixels.Width(), c.side);
        EXPECT_EQ(pixels.Height(), c.side);
        EXPECT_EQ(hotSpot.x, c.hotSpot.x);
        EXPECT_EQ(hotSpot.y, c.hotSpot.y);
        EXPECT_TRUE(SamePixels(pixels, c.pixel));
        EXPECT_TRUE(CursorExists(cursor));
        DestroyCursor(cursor);
        // The handle value is used again after the destruction to show that a stale one is
        // recognised and gives no picture.
        EXPECT_FALSE(CursorExists(cursor));
        EXPECT_FALSE(CursorPicture(cursor, pixels, hotSpot)) << "a destroyed cursor";
    }
}

// kestrune's hand is drawn in black and white around a clear background, with its finger tip
// at the hot spot.
TEST(CursorPicture, TheHandIsBlackAndWhiteWithItsFingerAtTheHotSpot) {
    HCURSOR hand = LoadTestCursor(158);
    ASSERT_NE(hand, nullptr);
    Surface pixels;
    POINT hotSpot{};
    ASSERT_TRUE(CursorPicture(hand, pixels, hotSpot));
    EXPECT_EQ(hotSpot.x, 6);
    EXPECT_EQ(hotSpot.y, 0);
    int black = 0, white = 0, other = 0;
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const std::uint32_t pixel = pixels.Pixel(x, y);
            // A comparison adds 0 or 1, so this counts the matching pixels.
            black += pixel == 0xFF000000u;
            white += pixel == 0xFFFFFFFFu;
            other += pixel != 0xFF000000u && pixel != 0xFFFFFFFFu && pixel != kCursorClearPixel;
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(other, 0);
    // The top byte is alpha: the hot spot lies on a drawn pixel, while the far corner is
    // background.
    EXPECT_EQ(pixels.Pixel(hotSpot.x, hotSpot.y) >> 24, 0xFFu);
    EXPECT_EQ(pixels.Pixel(31, 31), kCursorClearPixel);
}

TEST(CursorPicture, SystemCursorsAndOtherHandlesHaveNone) {
    Surface pixels;
    POINT hotSpot{};
    for (LPCSTR name : {IDC_ARROW, IDC_HAND, IDC_IBEAM}) {
        HCURSOR system = LoadCursorA(nullptr, name);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(IsSystemCursor(system));
        EXPECT_TRUE(CursorExists(system));
        EXPECT_FALSE(CursorPicture(system, pixels, hotSpot));
    }
    EXPECT_FALSE(CursorPicture(nullptr, pixels, hotSpot));
    EXPECT_FALSE(CursorExists(nullptr));
    // A live handle of another kind: the cast gets it past the compiler, and the lookup has to
    // tell that it is no cursor.
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    EXPECT_FALSE(CursorPicture(reinterpret_cast<HCURSOR>(bitmap), pixels, hotSpot));
    DeleteObject(bitmap);
    // The same surface went through the refused calls above, so one of them giving it a size would
    // show here.
    EXPECT_EQ(pixels.Width(), 0) << "nothing is written when there is no picture";
}

} // namespace
