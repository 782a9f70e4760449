// When the layer shows what a thread drew: one present per paint pass of a top-level window,
// after its children have painted too; drawing outside a paint at once.

#include "platform/display/headless/headless_display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kYellow = RGB(230, 200, 0);

// The colour is read at each call, so a test changes what a window draws by storing a new one and
// having it filled again, inside a paint or through GetDC.
void Fill(HWND window, HDC dc) {
    auto colour = static_cast<COLORREF>(GetWindowLongA(window, GWL_USERDATA));
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

// Fills its client area with the colour kept in GWL_USERDATA.
LRESULT FillingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Fill(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

COLORREF ScreenAt(int x, int y) {
    return ColorRefFromPixel(ActiveHeadlessDisplay()->Snapshot().Pixel(x, y));
}

// The count keeps growing over the window's life, so tests take it before and after a step and
// compare the difference.
int Presents(HWND window) {
    return ActiveHeadlessDisplay()->PresentCount(window);
}

// Builds one green top-level window with three coloured children, lets it paint once, and gives
// each test that settled tree. The tests then change colours or invalidate windows and check both
// how often the top-level window was presented and what the screen shows.
class Presenting : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(ActiveHeadlessDisplay(), nullptr);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = FillingProc;
        windowClass.lpszClassName = "PresentFiller";
        RegisterClassA(&windowClass);
        // A parent without WS_CLIPCHILDREN paints under its children, which paint after it:
        // shown before they do, the children's places would show the parent's colour.
        m_parent = Make(WS_POPUP, 100, 100, 200, 120, kGreen, nullptr);
        m_children = {Make(WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, kRed, m_parent),
                      Make(WS_CHILD | WS_VISIBLE, 60, 10, 40, 30, kBlue, m_parent),
                      Make(WS_CHILD | WS_VISIBLE, 110, 10, 40, 30, kYellow, m_parent)};
        // The children were made visible, but nothing shows until the parent does; by then all
        // four colours are stored.
        ShowWindow(m_parent, SW_SHOW);
        Pump();
    }
    void TearDown() override {
        for (HWND window : m_windows) {
            if (IsWindow(window)) {
                DestroyWindow(window);
            }
        }
        // Takes what destroying the windows left in the queue, so that the next test does not
        // start with it.
        Pump();
    }

    HWND Make(DWORD style, int x, int y, int width, int height, COLORREF colour, HWND parent) {
        HWND window = CreateWindowExA(0, "PresentFiller", "", style, x, y, width, height, parent,
                                      nullptr, nullptr, nullptr);
        // The colour is stored only after creation, so a top-level window should be made hidden
        // and shown afterwards, as the parent is.
        SetWindowLongA(window, GWL_USERDATA, static_cast<LONG_PTR>(colour));
        m_windows.push_back(window);
        return window;
    }

    // The parent stands at 100,100, so its children begin at x = 110, 160 and 210 and y = 110,
    // each 40 by 30. The point 105,150 is left of and below them, and each of the others falls
    // inside one child.
    void ExpectWholeTreeShown() const {
        EXPECT_EQ(ScreenAt(105, 150), kGreen);
        EXPECT_EQ(ScreenAt(125, 125), kRed);
        EXPECT_EQ(ScreenAt(175, 125), kBlue);
        EXPECT_EQ(ScreenAt(225, 125), kYellow);
    }

    HWND m_parent = nullptr;
    // In the order red, blue, yellow; the tests pick children by index.
    std::vector<HWND> m_children;
    std::vector<HWND> m_windows;
};

} // namespace

TEST_F(Presenting, AWindowAndItsChildrenArePresentedOnceAfterTheLastOfThemPainted) {
    struct Case {
        const char* name;
        std::function<void(HWND)> paint;
    };
    // Three ways to run the pending paints. RDW_UPDATENOW alone marks nothing as invalid; it only
    // carries out what InvalidateRect asked for.
    const Case cases[] = {
        {"message loop", [](HWND) { Pump(); }},
        {"UpdateWindow", [](HWND window) { UpdateWindow(window); }},
        {"RedrawWindow",
         [](HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW); }},
    };
    ExpectWholeTreeShown();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // New colours, so that a tree shown half painted reads differently from the last.
        SetWindowLongA(m_parent, GWL_USERDATA, static_cast<LONG_PTR>(kYellow));
        InvalidateRect(m_parent, nullptr, TRUE);
        // Taken after the invalidation, so that only presents made by the paint step count.
        int before = Presents(m_parent);
        each.paint(m_parent);
        EXPECT_EQ(Presents(m_parent) - before, 1);
        EXPECT_EQ(ScreenAt(105, 150), kYellow);
        // Without clipping the parent has just painted yellow over this place, so red proves that
        // the child painted before the present. The yellow child is not probed, as it could not be
        // told from its parent.
        EXPECT_EQ(ScreenAt(125, 125), kRed);
        EXPECT_EQ(ScreenAt(175, 125), kBlue);
        // Puts the green back, so the next case starts from the same tree and again changes to a
        // new colour.
        SetWindowLongA(m_parent, GWL_USERDATA, static_cast<LONG_PTR>(kGreen));
        InvalidateRect(m_parent, nullptr, TRUE);
        Pump();
        ExpectWholeTreeShown();
    }
}

TEST_F(Presenting, TwoWindowsPaintedTogetherArePresentedOnceEach) {
    HWND other = Make(WS_POPUP, 400, 100, 80, 80, kBlue, nullptr);
    Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, kRed, other);
    ShowWindow(other, SW_SHOW);
    Pump();
    InvalidateRect(m_parent, nullptr, TRUE);
    InvalidateRect(other, nullptr, TRUE);
    int parentBefore = Presents(m_parent);
    int otherBefore = Presents(other);
    // One loop paints both trees, yet each top-level window must be presented once and not once
    // for each child or each message.
    Pump();
    EXPECT_EQ(Presents(m_parent) - parentBefore, 1);
    EXPECT_EQ(Presents(other) - otherBefore, 1);
    // The second window starts at 400,100 and its child covers 410 to 429 across and 110 to 129
    // down. The point 470,170 lies in the window but outside the child.
    EXPECT_EQ(ScreenAt(415, 115), kRed);
    EXPECT_EQ(ScreenAt(470, 170), kBlue);
}

TEST_F(Presenting, DrawingOutsideAPaintIsShownAtOnce) {
    int before = Presents(m_parent);
    SetWindowLongA(m_children[0], GWL_USERDATA, static_cast<LONG_PTR>(kBlue));
    HDC dc = GetDC(m_children[0]);
    // No invalidation and no WM_PAINT are involved: the child is filled directly through its
    // context. The present is counted on the top-level parent, not on the child drawn into.
    Fill(m_children[0], dc);
    ReleaseDC(m_children[0], dc);
    // No message loop runs: the release itself shows it.
    EXPECT_EQ(Presents(m_parent) - before, 1);
    EXPECT_EQ(ScreenAt(125, 125), kBlue);
}

TEST_F(Presenting, AnotherThreadsInvalidateIsShownOnceTheOwnerHasPainted) {
    SetWindowLongA(m_children[1], GWL_USERDATA, static_cast<LONG_PTR>(kGreen));
    std::thread worker([child = m_children[1]] { InvalidateRect(child, nullptr, FALSE); });
    // Joining first makes sure that the invalidation has happened before the count is read and the
    // owner's loop runs.
    worker.join();
    int before = Presents(m_parent);
    Pump();
    EXPECT_EQ(Presents(m_parent) - before, 1);
    EXPECT_EQ(ScreenAt(175, 125), kGreen);
    // Only one child was invalidated, so its neighbour must keep the colour it had.
    EXPECT_EQ(ScreenAt(125, 125), kRed);
}

TEST_F(Presenting, ALoopThatTakesNoPaintMessagesStillShowsWhatWasPainted) {
    SetWindowLongA(m_parent, GWL_USERDATA, static_cast<LONG_PTR>(kBlue));
    InvalidateRect(m_parent, nullptr, TRUE);
    // Only the parent's paint runs; its children wait for theirs.
    MSG message;
    // The filter takes a single WM_PAINT and nothing else. The parent must come first, since its
    // children paint over it.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    ASSERT_EQ(message.hwnd, m_parent);
    DispatchMessageA(&message);
    // A loop that looks only at keys (a drag, a modal wait) cannot paint the rest: what was
    // painted shows anyway.
    PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    // The point belongs to the parent alone; the children's places are not checked while their
    // paints are still pending.
    EXPECT_EQ(ScreenAt(105, 150), kBlue);
    SetWindowLongA(m_parent, GWL_USERDATA, static_cast<LONG_PTR>(kGreen));
    InvalidateRect(m_parent, nullptr, TRUE);
    // An unfiltered loop now runs all the paints that are left, and the whole tree must be back in
    // its first colours.
    Pump();
    ExpectWholeTreeShown();
}
