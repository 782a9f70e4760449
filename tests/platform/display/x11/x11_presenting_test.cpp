// What the X11 display shows of a window's painting, read back from the server: after a
// resize (the window's image grows, and is kept when it shrinks), after a child's repaint,
// after another thread's invalidate, and after another program's window uncovered it.

#include "platform/display/x11/x11_window_lookup.h"
#include "platform/gdi/gdi.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "tests/platform/user/message_pump.h"
#include "x_client.h"
#include "x_session.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr std::uint32_t kParentPixel = 0xFF1E8C46u;
constexpr std::uint32_t kChildPixel = 0xFFC8461Eu;
constexpr std::uint32_t kRepaintedPixel = 0xFF3250DCu;

// The child's colour: set by whichever thread asks for its repaint.
std::atomic<std::uint32_t> g_childPixel{kChildPixel};

void FillClient(HWND window, std::uint32_t pixel) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(ColorRefFromPixel(pixel));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
}

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        FillClient(window, kParentPixel);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        FillClient(window, g_childPixel.load());
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class X11Presenting : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SessionRunning()) << Session().Error();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.lpszClassName = "X11PresentParent";
        RegisterClassA(&windowClass);
        windowClass.lpfnWndProc = ChildProc;
        windowClass.lpszClassName = "X11PresentChild";
        RegisterClassA(&windowClass);
        g_childPixel = kChildPixel;
        // A parent that paints under its child: shown before the child painted, the child's
        // place would read as the parent.
        // Managed by the window manager, so that another program's window can cover it.
        m_window = CreateWindowExA(0, "X11PresentParent", "Presenting", WS_POPUP | WS_CAPTION,
                                   kLeft, kTop, 200, 120, nullptr, nullptr, nullptr, nullptr);
        m_child = CreateWindowExA(0, "X11PresentChild", "", WS_CHILD | WS_VISIBLE, 20, 20, 60, 40,
                                  m_window, nullptr, nullptr, nullptr);
        ShowWindow(m_window, SW_SHOW);
    }
    void TearDown() override {
        if (IsWindow(m_window)) {
            DestroyWindow(m_window);
        }
        PumpMessages();
    }

    // The screen's pixel at a point of the window's client area.
    std::optional<std::uint32_t> PixelAt(int x, int y) const {
        POINT at{x, y};
        ClientToScreen(m_window, &at);
        return Session().RootPixel(at.x, at.y);
    }

    // Pumps until the server's screen shows `pixel` at a point of the client area.
    bool ShowsAt(int x, int y, std::uint32_t pixel) const {
        return PumpMessagesUntil([&] { return PixelAt(x, y) == pixel; }, std::chrono::seconds(10));
    }

    void Resize(int width, int height) const {
        SetWindowPos(m_window, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static constexpr int kLeft = 60;
    static constexpr int kTop = 50;
    HWND m_window = nullptr;
    HWND m_child = nullptr;
};

} // namespace

TEST_F(X11Presenting, EachSizeShowsTheWholeTreeOnceItHasPainted) {
    ASSERT_TRUE(ShowsAt(150, 60, kParentPixel));
    EXPECT_TRUE(ShowsAt(40, 30, kChildPixel));
    struct Size {
        int width, height;
    };
    // Larger, back, and between: the last one fits the image the largest size made.
    for (Size size : {Size{420, 300}, Size{200, 120}, Size{320, 220}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        Resize(size.width, size.height);
        RECT client;
        GetClientRect(m_window, &client);
        EXPECT_TRUE(ShowsAt(client.right - 2, client.bottom - 2, kParentPixel));
        EXPECT_TRUE(ShowsAt(40, 30, kChildPixel));
        EXPECT_TRUE(ShowsAt(10, 10, kParentPixel));
    }
    Session().Screenshot("x11/presenting_resized");
}

TEST_F(X11Presenting, AChildsRepaintAskedByAnotherThreadReachesTheScreen) {
    ASSERT_TRUE(ShowsAt(40, 30, kChildPixel));
    std::thread worker([child = m_child] {
        g_childPixel = kRepaintedPixel;
        InvalidateRect(child, nullptr, FALSE);
    });
    worker.join();
    EXPECT_TRUE(ShowsAt(40, 30, kRepaintedPixel));
    EXPECT_TRUE(ShowsAt(10, 10, kParentPixel));
    // Drawn again straight away, while the server may still be reading the last put.
    for (std::uint32_t pixel : {kChildPixel, kRepaintedPixel, kChildPixel}) {
        g_childPixel = pixel;
        InvalidateRect(m_child, nullptr, FALSE);
        UpdateWindow(m_child);
    }
    EXPECT_TRUE(ShowsAt(40, 30, kChildPixel));
}

TEST_F(X11Presenting, AnUncoveredWindowShowsItsPixelsAgainWithoutRepainting) {
    ASSERT_TRUE(ShowsAt(40, 30, kChildPixel));
    ASSERT_TRUE(ShowsAt(150, 60, kParentPixel));
    {
        CForeignXWindow cover(Session().DisplayName(), kLeft, kTop, 200, 120);
        ASSERT_TRUE(cover.Open());
        ASSERT_TRUE(PumpMessagesUntil([&] { return cover.Viewable(); }, std::chrono::seconds(10)));
        // Painting from now on would show another colour: what comes back is the kept image.
        g_childPixel = kRepaintedPixel;
        ASSERT_TRUE(PumpMessagesUntil([&] { return PixelAt(40, 30) != kChildPixel; },
                                      std::chrono::seconds(10)));
    }
    EXPECT_TRUE(ShowsAt(40, 30, kChildPixel));
    EXPECT_TRUE(ShowsAt(150, 60, kParentPixel));
}
