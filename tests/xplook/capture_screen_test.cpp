// The screen capture on the headless display: what a shown window painted is what the
// captured bitmap holds, at the rectangle's offset, and the rest is the desktop.

#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "xplook/capture_screen.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWindowColour = RGB(200, 60, 40);

class CaptureScreen : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "CaptureTarget";
        windowClass.hbrBackground = CreateSolidBrush(kWindowColour);
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, "CaptureTarget", "", WS_POPUP, 50, 40, 100, 80, nullptr,
                                   nullptr, nullptr, nullptr);
        ShowWindow(m_window, SW_SHOWNA);
        UpdateWindow(m_window);
        HDC screen = GetDC(nullptr);
        m_desktopColour = GetPixel(screen, 5, 5);
        ReleaseDC(nullptr, screen);
    }

    void TearDown() override { DestroyWindow(m_window); }

    // The colour of a pixel of a bitmap, read through a memory context.
    static COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, bitmap);
        COLORREF colour = GetPixel(memory, x, y);
        SelectObject(memory, old);
        DeleteDC(memory);
        return colour;
    }

    HWND m_window = nullptr;
    COLORREF m_desktopColour = 0;
};

TEST_F(CaptureScreen, HoldsTheScreenAtTheRectangle) {
    ASSERT_NE(m_desktopColour, kWindowColour);
    HBITMAP bitmap = CaptureScreenRect(RECT{40, 30, 170, 130});
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 130);
    EXPECT_EQ(info.bmHeight, 100);
    struct Case {
        int x, y;
        COLORREF expected;
    };
    const Case cases[] = {
        {10, 10, kWindowColour},    // the window's top-left pixel
        {109, 89, kWindowColour},   // its bottom-right one
        {9, 10, m_desktopColour},   // just left of it
        {10, 9, m_desktopColour},   // just above
        {110, 50, m_desktopColour}, // just right
        {50, 90, m_desktopColour},  // just below
    };
    for (const Case& check : cases) {
        EXPECT_EQ(PixelOf(bitmap, check.x, check.y), check.expected)
            << "at " << check.x << "," << check.y;
    }
    DeleteObject(bitmap);
}

TEST_F(CaptureScreen, RectangleReachingOffTheScreenKeepsItsSize) {
    HBITMAP bitmap = CaptureScreenRect(RECT{-20, -10, 60, 50});
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 80);
    EXPECT_EQ(info.bmHeight, 60);
    EXPECT_EQ(PixelOf(bitmap, 70, 50), kWindowColour) << "screen 50,40 is the window's corner";
    EXPECT_EQ(PixelOf(bitmap, 25, 15), m_desktopColour);
    DeleteObject(bitmap);
}

} // namespace
