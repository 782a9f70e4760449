// The pointer's shape on the real screen follows the layer's cursor: over a window whose class
// cursor is one of the program's own, the server shows that cursor's picture, and elsewhere
// the arrow. Checked from outside, with the cursor the server reports (XFixes).

#include "platform/base/module_path.h"
#include "platform/display/x11/x11_window_lookup.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/picture/resource_images.h"
#include "platform/user/display_driver.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "tests/platform/user/cursor_fixtures.h"
#include "tests/platform/user/message_pump.h"
#include "x_session.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// What the server shows for a cursor picture: core X cursors have two colours (black and white
// for a monochrome cursor) and show an inverting pixel in the darker one.
std::uint32_t ShownPixel(std::uint32_t picturePixel) {
    if (picturePixel == kCursorInvertPixel) {
        return 0xFF000000u;
    }
    return (picturePixel >> 24) == 0 ? 0u : picturePixel;
}

std::uint32_t ShownFourKindsPixel(int x, int y) {
    return ShownPixel(FourKindsPixel(x, y));
}

// A colour cursor shows in its darkest and lightest colours: here the blue and the cream of
// alpha.cur (the red and green are nearer the blue).
std::uint32_t ShownAlphaPixel(int x, int y) {
    const std::uint32_t pixel = AlphaPixel(x, y);
    if (pixel == kCursorClearPixel) {
        return 0u;
    }
    return pixel == 0xFFF0E0D0u ? pixel : 0xFF2850C8u;
}

testing::AssertionResult Shows(const std::optional<ShownCursor>& shown, POINT hotSpot,
                               std::uint32_t (*pixel)(int, int)) {
    if (!shown) {
        return testing::AssertionFailure() << "the server did not say";
    }
    if (shown->hotX != hotSpot.x || shown->hotY != hotSpot.y || shown->pixels.Width() != 32 ||
        shown->pixels.Height() != 32) {
        return testing::AssertionFailure()
               << shown->pixels.Width() << " x " << shown->pixels.Height() << " at " << shown->hotX
               << "," << shown->hotY;
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (shown->pixels.Pixel(x, y) != pixel(x, y)) {
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is 0x" << std::hex
                       << shown->pixels.Pixel(x, y) << ", expected 0x" << pixel(x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

bool SamePicture(const ShownCursor& a, const ShownCursor& b) {
    return a.hotX == b.hotX && a.hotY == b.hotY && a.pixels.Width() == b.pixels.Width() &&
           a.pixels.Height() == b.pixels.Height() &&
           std::equal(a.pixels.Data(), a.pixels.Data() + a.pixels.Width() * a.pixels.Height(),
                      b.pixels.Data());
}

bool PumpUntil(const std::function<bool()>& done) {
    return PumpMessagesUntil(done, std::chrono::seconds(5));
}

class X11CursorTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SessionRunning()) << Session().Error();
        ASSERT_TRUE(IsX11DisplayRunning());
        m_ownCursor = static_cast<HCURSOR>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kFourKindsCursor), IMAGE_CURSOR,
                       0, 0, LR_DEFAULTSIZE | LR_SHARED));
        ASSERT_NE(m_ownCursor, nullptr);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hbrBackground = CreateSolidBrush(RGB(40, 60, 200));
        windowClass.lpszClassName = "X11CursorArrow";
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&windowClass);
        windowClass.lpszClassName = "X11CursorOwn";
        windowClass.hCursor = m_ownCursor;
        RegisterClassA(&windowClass);
    }

    void TearDown() override {
        for (HWND window : m_windows) {
            DestroyWindow(window);
        }
        PumpMessages();
        if (m_input.joinable()) {
            m_input.join();
        }
    }

    HWND Show(const char* className, DWORD exStyle, DWORD style, RECT rect) {
        HWND window = CreateWindowExA(exStyle, className, "Cursor test", style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                      nullptr, nullptr, nullptr);
        m_windows.push_back(window);
        ShowWindow(window, SW_SHOWNA);
        EXPECT_TRUE(PumpUntil([&] {
            return Session()
                       .Run({"xwininfo", "-id", std::to_string(X11WindowOf(window))})
                       .find("IsViewable") != std::string::npos;
        }));
        return window;
    }

    // Moves the pointer into the middle of the window's client area, in the background while
    // the test keeps the queue moving.
    void MoveInto(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ClientToScreen(window, &middle);
        if (m_input.joinable()) {
            m_input.join();
        }
        m_input = std::thread([middle] { Session().MouseMove(middle.x, middle.y); });
    }

    // The layer has set the cursor; a round trip on its own connection (reading the screen)
    // makes sure the server has it before asking what the server shows.
    std::optional<ShownCursor> ShownOnceSet(HCURSOR cursor) {
        if (!PumpUntil([&] { return GetCursor() == cursor; })) {
            return std::nullopt;
        }
        Surface ignored;
        Display().ReadScreen(RECT{0, 0, 1, 1}, ignored);
        return Session().CursorShown();
    }

    HCURSOR m_ownCursor = nullptr;
    std::vector<HWND> m_windows;
    std::thread m_input;
};

TEST_F(X11CursorTest, ThePointerShowsTheProgramsOwnCursorOverItsWindowsAndTheArrowElsewhere) {
    HWND arrowWindow =
        Show("X11CursorArrow", WS_EX_APPWINDOW, WS_POPUP | WS_CAPTION, RECT{40, 40, 240, 200});
    HWND ownWindow =
        Show("X11CursorOwn", WS_EX_APPWINDOW, WS_POPUP | WS_CAPTION, RECT{300, 40, 500, 200});
    // Popups (menus, tooltips) are override-redirect windows of their own.
    HWND ownPopup = Show("X11CursorOwn", WS_EX_TOPMOST, WS_POPUP, RECT{300, 300, 420, 380});
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);

    MoveInto(arrowWindow);
    std::optional<ShownCursor> arrowShown = ShownOnceSet(arrow);
    ASSERT_TRUE(arrowShown);
    EXPECT_FALSE(Shows(arrowShown, kFourKindsHotSpot, ShownFourKindsPixel));

    struct Step {
        const char* where;
        HWND window;
        bool own;
    };
    for (const Step& step :
         {Step{"own window", ownWindow, true}, Step{"arrow window", arrowWindow, false},
          Step{"own popup", ownPopup, true}, Step{"arrow window again", arrowWindow, false}}) {
        SCOPED_TRACE(step.where);
        MoveInto(step.window);
        std::optional<ShownCursor> shown = ShownOnceSet(step.own ? m_ownCursor : arrow);
        ASSERT_TRUE(shown);
        if (step.own) {
            EXPECT_TRUE(Shows(shown, kFourKindsHotSpot, ShownFourKindsPixel));
        } else {
            EXPECT_TRUE(SamePicture(*shown, *arrowShown)) << "the arrow again";
        }
    }
}

// Cursors the program makes and destroys: each new one is built from its own picture, and
// one destroyed is let go (set again, it is the arrow, not its old picture).
TEST_F(X11CursorTest, CursorsSetDirectlyFollowTheirPicturesAndDestroyedOnesAreLetGo) {
    HWND window =
        Show("X11CursorArrow", WS_EX_APPWINDOW, WS_POPUP | WS_CAPTION, RECT{40, 40, 240, 200});
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    MoveInto(window);
    std::optional<ShownCursor> arrowShown = ShownOnceSet(arrow);
    ASSERT_TRUE(arrowShown);
    // The pointer rests from here on, so that nothing sets the class cursor over these.
    const auto load = [](WORD id) {
        return static_cast<HCURSOR>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                               IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    };
    HCURSOR first = load(kFourKindsCursor);
    HCURSOR second = load(kAlphaCursor);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SetCursor(first);
    EXPECT_TRUE(Shows(ShownOnceSet(first), kFourKindsHotSpot, ShownFourKindsPixel));
    SetCursor(second);
    EXPECT_TRUE(Shows(ShownOnceSet(second), kAlphaHotSpot, ShownAlphaPixel));

    DestroyCursor(first);
    SetCursor(first);
    std::optional<ShownCursor> stale = ShownOnceSet(first);
    ASSERT_TRUE(stale);
    EXPECT_TRUE(SamePicture(*stale, *arrowShown));

    // A new cursor after one was destroyed while shown.
    SetCursor(second);
    DestroyCursor(second);
    HCURSOR third = load(kFourKindsCursor);
    SetCursor(third);
    EXPECT_TRUE(Shows(ShownOnceSet(third), kFourKindsHotSpot, ShownFourKindsPixel));
    SetCursor(arrow);
    DestroyCursor(third);
}

} // namespace
