/*
 * Creates real windows on the headless display and reads back the pixels of the composed screen.
 * Each window of the test class fills itself with a colour kept in its user data, so a probed
 * pixel tells which window is on top there. A test makes windows, pumps messages until the paints
 * have run, then compares pixels; moving to a new stacking order, region or frame state repeats
 * that cycle. Further tests cover printing, PNG snapshots and the notification area.
 */
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_file.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Windows in the order their WM_PAINT arrived. It is shared by the whole process, so SetUp empties
// it, as do tests that compare more than one round.
std::vector<HWND> g_paintOrder;

// Fills its client area with the colour kept in GWL_USERDATA (none: paints nothing).
LRESULT FillingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        g_paintOrder.push_back(window);
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even when nothing is filled: they validate the update area,
        // and without that WM_PAINT would keep coming and Pump would not end.
        HDC dc = BeginPaint(window, &paint);
        auto colour = static_cast<COLORREF>(GetWindowLongA(window, GWL_USERDATA));
        if (colour != 0) {
            RECT client;
            GetClientRect(window, &client);
            HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class Composition : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = FillingProc;
        windowClass.lpszClassName = "Filler";
        // The result is not checked, since later tests in the same process register the same name
        // again.
        RegisterClassA(&windowClass);
        g_paintOrder.clear();
        ASSERT_NE(ActiveHeadlessDisplay(), nullptr);
    }
    void TearDown() override {
        for (HWND window : m_windows) {
            // A window may be gone already, destroyed by the test itself or along with its parent.
            if (IsWindow(window)) {
                DestroyWindow(window);
            }
        }
    }

    // The colour 0 means "paint nothing"; pure black is not used by these tests.
    HWND Make(DWORD style, int x, int y, int width, int height, COLORREF colour,
              HWND parent = nullptr) {
        // WS_VISIBLE is held back until the colour is stored, so the first paint already finds it.
        // Showing the window earlier could let it paint as colour 0, which draws nothing.
        HWND window = CreateWindowExA(0, "Filler", "", style & ~WS_VISIBLE, x, y, width, height,
                                      parent, nullptr, nullptr, nullptr);
        SetWindowLongA(window, GWL_USERDATA, static_cast<LONG_PTR>(colour));
        if (style & WS_VISIBLE) {
            ShowWindow(window, SW_SHOW);
        }
        m_windows.push_back(window);
        return window;
    }

    static void Pump() {
        MSG message;
        // Dispatching can cause further messages, so the loop ends only when the queue is empty.
        // The calling thread must be the one that made the windows.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }

    static COLORREF ScreenAt(int x, int y) {
        // Each call takes a new snapshot, so it shows the screen as it is now, without pumping
        // messages first.
        return ColorRefFromPixel(ActiveHeadlessDisplay()->Snapshot().Pixel(x, y));
    }

    static const COLORREF kDesktop;

    std::vector<HWND> m_windows;
};

const COLORREF Composition::kDesktop = ColorRefFromPixel(HeadlessDisplay::kDesktopPixel);

} // namespace

TEST_F(Composition, ASecondWindowCoversTheFirstAndActivationSwapsThem) {
    // The first window covers 10 to 109 on both axes and the second 60 to 159, so they overlap
    // from 60 to 109.
    HWND lower = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, kRed);
    HWND upper = Make(WS_POPUP | WS_VISIBLE, 60, 60, 100, 100, kBlue);
    Pump();
    // Read back through a screen context, as the menu shadow code does.
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    // Right and bottom edges are exclusive: 10 + 100 = 110, so x = 109 is still red and x = 110 is
    // desktop. The point 80,80 lies in the overlap and shows the upper window.
    for (const Probe& probe : {Probe{30, 30, kRed}, Probe{80, 80, kBlue}, Probe{130, 130, kBlue},
                               Probe{130, 30, kDesktop}, Probe{9, 9, kDesktop},
                               Probe{109, 50, kRed}, Probe{110, 50, kDesktop}}) {
        SCOPED_TRACE(testing::Message() << probe.x << ',' << probe.y);
        EXPECT_EQ(GetPixel(screen, probe.x, probe.y), probe.expected);
    }
    ReleaseDC(nullptr, screen);

    // Activation raises the first window, so the overlap turns red, while 130,130 lies outside it
    // and stays blue.
    SetForegroundWindow(lower);
    Pump();
    EXPECT_EQ(ScreenAt(80, 80), kRed);
    EXPECT_EQ(ScreenAt(130, 130), kBlue);
    ShowWindow(lower, SW_HIDE);
    // No messages are pumped after hiding, so the blue must come from what the other window had
    // already drawn.
    EXPECT_EQ(ScreenAt(80, 80), kBlue);
    EXPECT_EQ(ScreenAt(30, 30), kDesktop);
    (void)upper;
}

TEST_F(Composition, AWindowRegionCutsPixelsOffTheComposedWindow) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, kRed);
    Pump();
    EXPECT_EQ(ScreenAt(50, 50), kRed);
    EXPECT_EQ(ScreenAt(149, 149), kRed);
    RECT rect;
    GetWindowRect(window, &rect);
    // The region is in window coordinates with exclusive far edges: 1 to 98 inside a window at 50
    // becomes 51 to 148 on screen. On success the system owns the region, so the test must not
    // delete it.
    EXPECT_EQ(SetWindowRgn(window, CreateRectRgn(1, 1, 99, 99), TRUE), 1);
    Pump();
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    for (const Probe& probe :
         {Probe{50, 50, kDesktop}, Probe{51, 51, kRed}, Probe{149, 100, kDesktop},
          Probe{148, 148, kRed}, Probe{100, 149, kDesktop}}) {
        SCOPED_TRACE(testing::Message() << probe.x << ',' << probe.y);
        EXPECT_EQ(ScreenAt(probe.x, probe.y), probe.expected);
    }
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), nullptr) << "the cut-off edge takes no input";
    EXPECT_EQ(WindowFromPoint(POINT{51, 51}), window);
    // A null region gives the window its full rectangle back, and the corner at 50,50 must be
    // painted again.
    SetWindowRgn(window, nullptr, TRUE);
    Pump();
    EXPECT_EQ(ScreenAt(50, 50), kRed);
}

TEST_F(Composition, ChildrenPaintAfterTheirParentAndClipChildrenDecidesWhatShowsUnder) {
    for (bool clipChildren : {false, true}) {
        SCOPED_TRACE(clipChildren ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
        g_paintOrder.clear();
        HWND parent = Make(WS_POPUP | WS_VISIBLE | (clipChildren ? WS_CLIPCHILDREN : 0), 200, 200,
                           100, 100, kGreen);
        // A label that paints nothing: what shows under it is whatever its parent left.
        HWND label = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, 0, parent);
        Pump();
        ASSERT_GE(g_paintOrder.size(), 2u);
        EXPECT_EQ(g_paintOrder[0], parent);
        EXPECT_EQ(g_paintOrder[1], label);
        // Without clipping the parent painted under the label; with it, the label's area
        // keeps what the screen showed before the window appeared.
        EXPECT_EQ(ScreenAt(215, 215), clipChildren ? kDesktop : kGreen);
        // This point lies outside the label, so it is the parent's colour in both rounds.
        EXPECT_EQ(ScreenAt(205, 205), kGreen);

        g_paintOrder.clear();
        InvalidateRect(parent, nullptr, TRUE);
        Pump();
        std::vector<HWND> expected = {parent};
        // With clipping the parent's repaint leaves the label's area alone, so only the parent
        // gets WM_PAINT.
        if (!clipChildren) {
            expected.push_back(label);
        }
        EXPECT_EQ(g_paintOrder, expected)
            << "a parent without WS_CLIPCHILDREN has its children repaint after it";
        // The next round expects desktop colour under its label, so this window must be off the
        // screen before the new one appears at the same place.
        DestroyWindow(parent);
        Pump();
    }
}

TEST_F(Composition, AWindowThatPaintsNothingShowsWhatWasUnderIt) {
    Make(WS_POPUP | WS_VISIBLE, 300, 300, 100, 100, kBlue);
    Pump();
    Make(WS_POPUP | WS_VISIBLE, 350, 350, 100, 100, 0);
    Pump();
    // 360,360 lies in both windows, so the blue of the first shows through; 420,420 lies only in
    // the second, over bare desktop.
    EXPECT_EQ(ScreenAt(360, 360), kBlue);
    EXPECT_EQ(ScreenAt(420, 420), kDesktop);
}

TEST_F(Composition, TheFrameIsDrawnInTheCaptionColours) {
    // Created directly because Make passes neither an extended style nor a title. It starts
    // hidden, so the colour is stored before the first paint.
    HWND window = CreateWindowExA(WS_EX_DLGMODALFRAME, "Filler", "Veltrane",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 500, 100,
                                  200, 120, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(window);
    SetWindowLongA(window, GWL_USERDATA, static_cast<LONG_PTR>(kRed));
    ShowWindow(window, SW_SHOW);
    Pump();
    // Half the caption height below the 3-pixel offset puts the probe in the middle of the
    // caption, well away from its upper and lower edges.
    int captionY = 100 + 3 + GetSystemMetrics(SM_CYCAPTION) / 2;
    EXPECT_EQ(ScreenAt(500 + 3, captionY), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(ScreenAt(500, 150), GetSysColor(COLOR_3DLIGHT)) << "outer bevel";
    POINT client{0, 0};
    ClientToScreen(window, &client);
    EXPECT_EQ(ScreenAt(client.x, client.y), kRed);
    // Showing a second window takes the activation away. It covers only 0 to 9 on both axes, so
    // the probed caption stays uncovered and must change colour by itself.
    HWND other = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, kBlue);
    Pump();
    EXPECT_EQ(ScreenAt(500 + 3, captionY), GetSysColor(COLOR_INACTIVECAPTION));
    (void)other;
}

TEST_F(Composition, PrintDrawsTheWindowIntoAnotherContext) {
    HWND window = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 600, 400, 40, 30, kRed);
    Pump();
    HDC memory = CreateCompatibleDC(nullptr);
    // The bitmap has the size of the whole window, border included, so pixel 0,0 is the window's
    // corner and not that of its client area.
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 40, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(memory),
                 PRF_NONCLIENT | PRF_ERASEBKGND);
    EXPECT_EQ(GetPixel(memory, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(Composition, SnapshotsAreWrittenAsPng) {
    Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, kRed);
    Pump();
    // The process id in the name keeps test processes running side by side from writing the same
    // file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("veltrane-snapshot-" + std::to_string(getpid()) + ".png"))
                           .string();
    ASSERT_TRUE(ActiveHeadlessDisplay()->SaveSnapshot(path));
    std::optional<Surface> read = ReadPng(path);
    // Removed before the assertion, which would otherwise leave the file behind when reading
    // fails.
    std::filesystem::remove(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Width(), 1280);
    EXPECT_EQ(read->Height(), 800);
    // The window covers 0 to 19, so 5,5 is inside it and 25,25 is outside.
    EXPECT_EQ(ColorRefFromPixel(read->Pixel(5, 5)), kRed);
    EXPECT_EQ(ColorRefFromPixel(read->Pixel(25, 25)), kDesktop);
    EXPECT_FALSE(ActiveHeadlessDisplay()->SaveSnapshot("/nonexistent-folder/x.png"));
}

TEST_F(Composition, TheNotificationAreaDrawsItsIconsInOrderBlendedByAlpha) {
    HeadlessDisplay& display = *ActiveHeadlessDisplay();
    HWND owner = Make(WS_POPUP, 0, 0, 10, 10, kRed);
    // The top byte of a pixel is its alpha: 0xFF is opaque and 0x00 lets the background through,
    // whatever the other bytes say.
    TrayIconDesc opaque{owner, 1, WM_USER, Surface(16, 16, 0xFF0000FFu), "blue"};
    TrayIconDesc clear{owner, 2, WM_USER, Surface(16, 16, 0x00FF0000u), "invisible"};
    ASSERT_TRUE(display.AddTrayIcon(opaque));
    ASSERT_TRUE(display.AddTrayIcon(clear));
    Surface strip = display.NotificationArea();
    // The strip is 2 pixels plus 18 for each icon, 16 of picture and 2 of gap, so 38 here. The
    // icons begin at x = 2 and x = 20, and an empty strip is 2 wide.
    EXPECT_EQ(strip.Width(), 2 + 2 * 18);
    EXPECT_EQ(strip.Pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(strip.Pixel(20, 2), PixelFromColorRef(GetSysColor(COLOR_BTNFACE)));
    clear.picture = Surface(16, 16, 0xFFFF0000u);
    // The owner and the id pick the icon to change; it keeps its place, so the new colour shows at
    // x = 20 again.
    EXPECT_TRUE(display.ModifyTrayIcon(clear));
    EXPECT_EQ(display.NotificationArea().Pixel(20, 2), 0xFFFF0000u);
    // The display outlives this test, so both icons are taken off it again.
    EXPECT_TRUE(display.DeleteTrayIcon(owner, 1));
    EXPECT_TRUE(display.DeleteTrayIcon(owner, 2));
    EXPECT_EQ(display.NotificationArea().Width(), 2);
}
