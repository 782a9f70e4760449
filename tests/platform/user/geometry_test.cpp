/*
 * Checks where windows lie and how their state changes: frame widths, coordinate mapping, hit
 * testing, minimising, hiding, z-order and enabling. The tests create real windows through the
 * fixture's Make, call the user API on them and then compare rectangles, return values and the
 * messages recorded in Log. Many clear the log just before the call under test, so that messages
 * from creating the windows are not counted. Where a test sets Handler, it does so to change a
 * message's data while the message is being processed.
 */
#include "platform/user/system_api.h"
#include "user_test_support.h"

namespace {

class Geometry : public WindowTest {};

} // namespace

TEST_F(Geometry, TheFrameTakesWhatItsStyleSays) {
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        RECT inset; // left, top, right, bottom frame widths
    };
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Frame parts add up. A static edge of 1 and a border of 1 give 2 on each side, while a
    // caption adds its height to the top inset alone. WS_CAPTION contains the WS_BORDER and
    // WS_DLGFRAME bits, yet the frame of the modal caption is 3 wide, as for WS_DLGFRAME by
    // itself.
    const Case cases[] = {
        {"bare popup", WS_POPUP, 0, {0, 0, 0, 0}},
        {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {3, 3, 3, 3}},
        {"modal caption",
         WS_POPUP | WS_CAPTION | WS_SYSMENU,
         WS_EX_DLGMODALFRAME,
         {3, 3 + caption, 3, 3}},
        {"sizable", WS_OVERLAPPEDWINDOW, 0, {4, 4 + caption, 4, 4}},
        {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
        {"static edge and border", WS_POPUP | WS_BORDER, WS_EX_STATICEDGE, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = Make(c.style, 100, 50, 200, 120, nullptr, c.exStyle);
        RECT outer{};
        RECT client{};
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        EXPECT_EQ(outer.left, 100);
        EXPECT_EQ(outer.bottom, 170);
        // A client rectangle starts at 0,0, so its right and bottom are its width and height. For
        // the sizable window the width is 200 - 4 - 4 = 192.
        EXPECT_EQ(client.right, 200 - c.inset.left - c.inset.right);
        EXPECT_EQ(client.bottom, 120 - c.inset.top - c.inset.bottom);
        POINT origin{0, 0};
        // Mapping the client origin to the screen shows that the inset is split correctly between
        // the sides, which the client size cannot tell.
        ClientToScreen(window, &origin);
        EXPECT_EQ(origin.x, 100 + c.inset.left);
        EXPECT_EQ(origin.y, 50 + c.inset.top);
    }
}

TEST_F(Geometry, ChildPositionsAreInTheParentsClientArea) {
    HWND parent = Make(WS_POPUP | WS_DLGFRAME, 100, 100, 300, 200);
    HWND child = Make(WS_CHILD | WS_BORDER, 10, 20, 50, 30, parent);
    RECT rect{};
    GetWindowRect(child, &rect);
    // The child's outer edge is at 100 + 3 + 10 = 113: parent position, parent frame, then the
    // child's own offset. The child's border does not count here because it lies inside its window
    // rectangle.
    EXPECT_EQ(rect.left, 100 + 3 + 10);
    EXPECT_EQ(rect.top, 100 + 3 + 20);
    POINT point{5, 5};
    // This maps from client area to client area, so the child's 1-pixel border now counts: 10 + 1
    // + 5 = 16.
    MapWindowPoints(child, parent, &point, 1);
    EXPECT_EQ(point.x, 10 + 1 + 5);
    EXPECT_EQ(point.y, 20 + 1 + 5);
    // One pixel in from the window corner skips the border and lands on the client origin.
    POINT screen{rect.left + 1, rect.top + 1};
    ScreenToClient(child, &screen);
    EXPECT_EQ(screen.x, 0);
    EXPECT_EQ(screen.y, 0);
}

TEST_F(Geometry, WindowPosChangingMayAlterTheRequestAndChangedReportsTheResult) {
    HWND window = Make(WS_POPUP, 0, 0, 100, 100);
    // The WINDOWPOS is changed in place, and the final rectangle must follow the altered values:
    // 50x60 at y 20 becomes 54x64 at y 19.
    Handler() = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message == WM_WINDOWPOSCHANGING) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            pos->cx += 4;
            pos->cy += 4;
            pos->y -= 1;
        }
        return false;
    };
    Log().clear();
    SetWindowPos(window, nullptr, 10, 20, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 19);
    EXPECT_EQ(rect.right - rect.left, 54);
    EXPECT_EQ(rect.bottom - rect.top, 64);
    // Order matters as well as presence: the client area is recalculated before the window hears
    // of the change, and WM_SIZE and WM_MOVE come after WM_WINDOWPOSCHANGED.
    EXPECT_EQ(MessagesOf(window, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE,
                                  WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE,
                                 WM_MOVE}));
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_SIZE) {
            // The window is a bare popup without a frame, so the client size in WM_SIZE equals the
            // altered outer size.
            EXPECT_EQ(LOWORD(entry.lParam), 54);
            EXPECT_EQ(HIWORD(entry.lParam), 64);
        }
    }
    Log().clear();
    // The handler is still installed and would enlarge cx and cy, so SWP_NOSIZE has to win over
    // whatever the structure then holds.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(Count(window, WM_SIZE), 0);
    EXPECT_EQ(Count(window, WM_NCCALCSIZE), 0);
}

TEST_F(Geometry, HitTestingFindsTheFrameParts) {
    HWND window = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 200, 100);
    struct Case {
        POINT at;
        LRESULT hit;
    };
    // The caption lies inside the 3-pixel frame; close button at the right, minimise left of it.
    const Case cases[] = {
        {{150, 150}, HTCLIENT},           {{150, 108}, HTCAPTION},
        {{100 + 200 - 10, 110}, HTCLOSE}, {{100 + 200 - 40, 110}, HTMINBUTTON},
        {{108, 110}, HTSYSMENU},          {{101, 150}, HTBORDER},
        {{99, 150}, HTNOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ',' << c.at.y);
        // WM_NCHITTEST takes screen coordinates. The window spans x 100 to 300, so x 101 is in the
        // 3-pixel frame and x 99 is outside. The message is sent straight to the window, which is
        // why an invisible one will do.
        EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit);
    }
}

TEST_F(Geometry, MinimiseAndRestoreKeepThePlaceAndTellTheWindow) {
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 200, 100);
    Log().clear();
    // ShowWindow returns whether the window was visible before, not whether the call succeeded. A
    // minimised window still counts as visible, as the check after next confirms.
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetActiveWindow(), window);
    bool minimisedSize = false;
    for (const LoggedMessage& entry : Log()) {
        // WM_SIZE carries the kind of size change in wParam, so the message must be matched
        // together with it.
        minimisedSize |= entry.message == WM_SIZE && entry.wParam == SIZE_MINIMIZED;
    }
    EXPECT_TRUE(minimisedSize);
    Log().clear();
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetActiveWindow(), window);
    RECT rect{};
    GetWindowRect(window, &rect);
    // The restored rectangle is the one given at creation: 30 + 200 = 230 on the right.
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.right, 230);
    bool restoredSize = false;
    for (const LoggedMessage& entry : Log()) {
        restoredSize |= entry.message == WM_SIZE && entry.wParam == SIZE_RESTORED;
    }
    EXPECT_TRUE(restoredSize);
}

TEST_F(Geometry, HiddenWindowsGetShowWindowAndLeaveActivationToTheirOwner) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    HWND popup = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 50, owner);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    Log().clear();
    // The first call finds the popup visible and returns TRUE. The second finds it already hidden,
    // returns FALSE and sends no further WM_SHOWWINDOW, hence the single message below.
    EXPECT_TRUE(ShowWindow(popup, SW_HIDE));
    EXPECT_FALSE(ShowWindow(popup, SW_HIDE));
    EXPECT_EQ(MessagesOf(popup, {WM_SHOWWINDOW}).size(), 1u);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetLastActivePopup(owner), owner) << "a hidden popup is not offered";
}

TEST_F(Geometry, ZOrderWalksFromTheDesktopAndEnumWindowsFollowsIt) {
    HWND bottom = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND middle = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND hidden = Make(WS_POPUP, 0, 0, 10, 10);
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    std::vector<HWND> walked;
    // GW_CHILD of the desktop gives the topmost top-level window, and GW_HWNDNEXT goes down from
    // there. New windows go on top, so the walk meets them in reverse order of creation, hidden
    // ones included.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr && IsWindow(w);
         w = GetWindow(w, GW_HWNDNEXT)) {
        walked.push_back(w);
    }
    EXPECT_EQ(walked, (std::vector<HWND>{top, hidden, middle, bottom}));
    std::vector<HWND> enumerated;
    EnumWindows(
        [](HWND w, LPARAM data) {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&enumerated));
    EXPECT_EQ(enumerated, walked);
    // Bringing a window to the foreground also raises it to the top of the z-order, which is why
    // it must be pushed down again before the last checks.
    SetForegroundWindow(bottom);
    EXPECT_EQ(GetForegroundWindow(), bottom);
    EXPECT_EQ(GetTopWindow(nullptr), bottom);
    SetWindowPos(bottom, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(top, GW_HWNDLAST), bottom);
    // The four windows share one rectangle, so z-order alone decides which is found at the point.
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), top);
}

TEST_F(Geometry, DisabledWindowsRefuseActivationAndFocusLeavesThem) {
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, window);
    SetFocus(child);
    EXPECT_EQ(GetFocus(), child);
    // EnableWindow returns whether the window was disabled before the call: FALSE here, TRUE when
    // it is enabled again below. Disabling the focused child leaves no window with the focus, not
    // even its parent.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));
    // One WM_ENABLE for each of the two changes of state.
    EXPECT_EQ(Count(child, WM_ENABLE), 2);
}

TEST_F(Geometry, SystemParameters) {
    // Starts as TRUE so that the FALSE below shows the call really wrote to it.
    BOOL cues = TRUE;
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0));
    EXPECT_FALSE(cues);
    // The fixture registered its classes, which brought the display up and gave its size.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
}
