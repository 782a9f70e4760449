/*
 * Plays a user's mouse, keyboard and tray input through the headless display and checks which
 * window receives which messages. Input is fed in first, then Pump lets the queue run, and then
 * the tests look at Log, at window state or at the display itself. Most start by creating windows,
 * pumping and clearing the log, so that messages caused by the setup do not mix with those under
 * test. Screen coordinates go in and client coordinates come out, so many expected numbers are
 * differences between the two. Pressed buttons, capture and earlier presses carry over from one
 * input to the next, which is why the order of calls matters.
 */
#include "platform/base/threads.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/system_api.h"
#include "user_test_support.h"

#include <chrono>

namespace {

class InputRouting : public WindowTest {
protected:
    HeadlessDisplay& Screen() {
        HeadlessDisplay* display = ActiveHeadlessDisplay();
        EXPECT_NE(display, nullptr);
        return *display;
    }
    // Collects one window's mouse messages in order of arrival. WM_MOUSEHOVER and WM_MOUSELEAVE
    // have numbers outside the range from WM_MOUSEFIRST to WM_MOUSELAST, so they are tested for by
    // name.
    std::vector<UINT> MouseMessagesOf(HWND window) {
        std::vector<UINT> result;
        for (const LoggedMessage& entry : Log()) {
            if (entry.window == window &&
                ((entry.message >= WM_MOUSEFIRST && entry.message <= WM_MOUSELAST) ||
                 entry.message == WM_MOUSEHOVER || entry.message == WM_MOUSELEAVE)) {
                result.push_back(entry.message);
            }
        }
        return result;
    }
};

} // namespace

TEST_F(InputRouting, AClickReachesTheDeepestChildInClientCoordinates) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 30, 50, 50, parent);
    Pump();
    Log().clear();
    // Each sum is parent position, child offset, child border and the wanted client point, giving
    // 128,140 on the screen. The child must then see 7,9.
    Screen().Click(100 + 20 + 1 + 7, 100 + 30 + 1 + 9);
    Pump();
    EXPECT_EQ(MouseMessagesOf(child),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const LoggedMessage& entry : Log()) {
        if (entry.window == child && entry.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(entry.lParam), 7);
            EXPECT_EQ(GET_Y_LPARAM(entry.lParam), 9);
            // On a button-down message the wParam already includes the button that has just gone
            // down.
            EXPECT_EQ(entry.wParam & MK_LBUTTON, MK_LBUTTON);
        }
    }
    EXPECT_EQ(Count(child, WM_SETCURSOR), 3) << "the cursor is asked for before each message";
    EXPECT_TRUE(MouseMessagesOf(parent).empty());
    POINT cursor{};
    GetCursorPos(&cursor);
    // GetCursorPos answers in screen coordinates, so this is the 128 from the click and not the
    // child's 7.
    EXPECT_EQ(cursor.x, 128);
}

TEST_F(InputRouting, DoubleClicksOnlyForClassesThatAskForThem) {
    struct Case {
        const char* className;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"Recorder", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"DoubleClicker", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        HWND window = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, 0, c.className);
        Pump();
        Log().clear();
        // The two cases use the same spot in quick succession. The second case still expects its
        // first press as WM_LBUTTONDOWN, so the finished double click of the first case must not
        // pair with it.
        Screen().DoubleClick(30, 30);
        Pump();
        std::vector<UINT> buttons;
        for (UINT message : MouseMessagesOf(window)) {
            // Moves are left out because the sequence of button messages is what tells the two
            // classes apart.
            if (message != WM_MOUSEMOVE) {
                buttons.push_back(message);
            }
        }
        EXPECT_EQ(buttons, c.expected);
        DestroyWindow(window);
    }
}

TEST_F(InputRouting, PressesFarApartInTimeOrPlaceStaySingle) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, 0, "DoubleClicker");
    Pump();
    Log().clear();
    // Explicit times make the gaps exact and independent of how fast the test runs.
    DWORD now = 1000;
    Screen().MovePointer(30, 30, now);
    Screen().Press(RawInputEvent::Button::Left, now);
    Screen().Release(RawInputEvent::Button::Left, now);
    // One millisecond past the limit on the same pixel, so time alone keeps this press single.
    Screen().Press(RawInputEvent::Button::Left, now + GetDoubleClickTime() + 1);
    Screen().Release(RawInputEvent::Button::Left, now + GetDoubleClickTime() + 1);
    // The third press is also 30 pixels away in both directions, so it does not pair with the
    // second whatever the time between them.
    Screen().MovePointer(60, 60, now + 2000);
    Screen().Press(RawInputEvent::Button::Left, now + 2000);
    Pump();
    EXPECT_EQ(Count(window, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(Count(window, WM_LBUTTONDOWN), 3);
    // Released after the checks so that the button is not left held down for later tests.
    Screen().Release(RawInputEvent::Button::Left, now + 2000);
    Pump();
}

// Closing a window and bringing it back from the tray makes the next press on the same spot a
// first press again, however quickly it follows: a press in between was elsewhere.
TEST_F(InputRouting, APressOnATrayIconComesBetweenTwoPressesOnAWindow) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, 0, "DoubleClicker");
    HWND owner = Make(WS_POPUP, 0, 0, 10, 10);
    // The tray press goes to a different owner window, so it adds nothing to the counts taken for
    // the first window.
    TrayIconDesc icon{owner, 7, WM_USER + 10, Surface(16, 16), "tip"};
    ASSERT_TRUE(Screen().AddTrayIcon(icon));
    Pump();
    Log().clear();
    DWORD now = GetTickCount();
    Screen().MovePointer(30, 30, now);
    Screen().Press(RawInputEvent::Button::Left, now);
    Screen().Release(RawInputEvent::Button::Left, now);
    ASSERT_TRUE(Screen().ClickTrayIcon(owner, 7));
    // Back on the same pixel 50 ms after the first press, which is near enough for a double click
    // if nothing had come between.
    Screen().MovePointer(30, 30, now + 50);
    Screen().Press(RawInputEvent::Button::Left, now + 50);
    Screen().Release(RawInputEvent::Button::Left, now + 50);
    Pump();
    EXPECT_EQ(Count(window, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(Count(window, WM_LBUTTONDOWN), 2);
    EXPECT_TRUE(Screen().DeleteTrayIcon(owner, 7));
}

// A window manager that took over a drag, or another program after a grab ended, gets the
// release; the display reports the button as lost.
TEST_F(InputRouting, AButtonWhoseReleaseWentElsewhereIsUpAndStartsNoDoubleClick) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, 0, "DoubleClicker");
    Pump();
    Screen().MovePointer(30, 30);
    Screen().Press();
    Pump();
    // The rest proves nothing unless the button is known to be down at this point.
    ASSERT_TRUE(IsKeyDown(VK_LBUTTON));
    Log().clear();
    RawInputEvent lost;
    lost.kind = RawInputEvent::Kind::ButtonLost;
    // The event goes straight into input delivery, bypassing the display's Release, which would
    // produce a normal WM_LBUTTONUP.
    DeliverRawInput(lost);
    Pump();
    EXPECT_FALSE(IsKeyDown(VK_LBUTTON));
    EXPECT_TRUE(MouseMessagesOf(window).empty()) << "no window hears of a lost release";

    // One pixel from the first press and soon after it, in a class that takes double clicks: a
    // remembered press could turn this one into WM_LBUTTONDBLCLK. The plain WM_LBUTTONDOWN below
    // shows that it was dropped.
    Screen().Click(31, 30);
    Pump();
    EXPECT_EQ(MouseMessagesOf(window),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const LoggedMessage& entry : Log()) {
        if (entry.window == window && entry.message == WM_MOUSEMOVE) {
            EXPECT_EQ(entry.wParam & MK_LBUTTON, 0u) << "the button is not dragging";
        }
    }
}

TEST_F(InputRouting, CaptureTakesTheMouseOutsideTheWindow) {
    HWND left = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND right = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    Pump();
    SetCapture(left);
    Log().clear();
    // The point lies inside the right window, so without the capture that window would get the
    // click.
    Screen().Click(250, 50);
    Pump();
    EXPECT_TRUE(MouseMessagesOf(right).empty());
    EXPECT_EQ(MouseMessagesOf(left),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const LoggedMessage& entry : Log()) {
        if (entry.window == left && entry.message == WM_LBUTTONDOWN) {
            // The left window starts at 0 and has no frame, so its client x equals the screen x.
            // The value 250 is beyond its width of 100 and must be neither clipped nor made
            // relative to the window under the pointer.
            EXPECT_EQ(GET_X_LPARAM(entry.lParam), 250);
        }
    }
    ReleaseCapture();
    EXPECT_EQ(Count(left, WM_CAPTURECHANGED), 1);
    Log().clear();
    // The same click again, now without capture, goes to the window under the pointer.
    Screen().Click(250, 50);
    Pump();
    EXPECT_FALSE(MouseMessagesOf(right).empty());
}

TEST_F(InputRouting, HoverAndLeaveTrackingWithAOneMillisecondHoverTime) {
    HWND button = Make(WS_POPUP | WS_VISIBLE, 10, 10, 60, 30);
    HWND elsewhere = Make(WS_POPUP | WS_VISIBLE, 200, 200, 60, 30);
    Pump();
    // A tracking request ends once its message has been delivered, so the handler asks again on
    // each move. It asks for whichever window got the move, with a hover time of 1 ms.
    Handler() = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_MOUSEMOVE) {
            TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window, 1};
            _TrackMouseEvent(&request);
        }
        return false;
    };
    Log().clear();
    Screen().MovePointer(20, 20);
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG message;
    // The hover comes from time passing and not from input, so the loop waits in GetMessageA for
    // messages that are not there yet.
    while (Count(button, WM_MOUSEHOVER) == 0 && std::chrono::steady_clock::now() < limit) {
        if (GetMessageA(&message, nullptr, 0, 0)) {
            DispatchMessageA(&message);
        }
    }
    ASSERT_EQ(Count(button, WM_MOUSEHOVER), 1);
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_MOUSEHOVER) {
            // Hover coordinates are relative to the client area: 20 on the screen minus the window
            // position of 10.
            EXPECT_EQ(GET_X_LPARAM(entry.lParam), 10);
            EXPECT_EQ(GET_Y_LPARAM(entry.lParam), 10);
        }
    }
    // The pointer leaves for another window, which must produce WM_MOUSELEAVE for the first, even
    // though its hover has already been delivered.
    Screen().MovePointer(210, 210);
    Pump();
    EXPECT_EQ(MouseMessagesOf(button),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEHOVER, WM_MOUSELEAVE}));
    EXPECT_EQ(Count(elsewhere, WM_MOUSEMOVE), 1);
    // Coming back starts over: the next move asks again and hovers again.
    Screen().MovePointer(25, 25);
    // The log has not been cleared, so the count runs on from the first hover and 2 means one new
    // one. The deadline is also the one set at the start.
    while (Count(button, WM_MOUSEHOVER) < 2 && std::chrono::steady_clock::now() < limit) {
        if (GetMessageA(&message, nullptr, 0, 0)) {
            DispatchMessageA(&message);
        }
    }
    EXPECT_EQ(Count(button, WM_MOUSEHOVER), 2);
}

TEST_F(InputRouting, ATransparentChildLetsThePointerThroughToItsParent) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND label = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent);
    // Returning true with the result set answers the hit test in the label's place. Other
    // messages, and those of the parent, go on as usual.
    Handler() = [label](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (window == label && message == WM_NCHITTEST) {
            *result = HTTRANSPARENT;
            return true;
        }
        return false;
    };
    Pump();
    Log().clear();
    // The point 20,15 lies within the label, which spans 10 to 60 across and 10 to 30 down, so the
    // parent gets the click only because the label declines it.
    Screen().Click(20, 15);
    Pump();
    EXPECT_TRUE(MouseMessagesOf(label).empty());
    EXPECT_EQ(Count(parent, WM_LBUTTONDOWN), 1);
}

TEST_F(InputRouting, AClickActivatesAnInactiveWindowAndABlockedOwnerBringsItsPopup) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 400, 0, 100, 100);
    Pump();
    // The window created last is active, so the owner really is inactive when it is clicked.
    ASSERT_EQ(GetActiveWindow(), other);
    Log().clear();
    Screen().Click(150, 150);
    Pump();
    EXPECT_EQ(GetActiveWindow(), owner);
    bool clickActivated = false;
    for (const LoggedMessage& entry : Log()) {
        // The low word of wParam tells activation by mouse from activation by a call, which would
        // give WA_ACTIVE.
        clickActivated |= entry.window == owner && entry.message == WM_ACTIVATE &&
                          LOWORD(entry.wParam) == WA_CLICKACTIVE;
    }
    EXPECT_TRUE(clickActivated);
    EXPECT_EQ(Count(owner, WM_MOUSEACTIVATE), 1);

    HWND modal = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 500, 100, 100, owner);
    EnableWindow(owner, FALSE);
    // Another window is made active first, so that the popup can come to the foreground only
    // through the click on its disabled owner.
    SetActiveWindow(other);
    Log().clear();
    Screen().Click(150, 150);
    Pump();
    EXPECT_EQ(Count(owner, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(GetForegroundWindow(), modal);
    EnableWindow(owner, TRUE);
}

TEST_F(InputRouting, KeysGoToTheFocusAndTranslateIntoCharacters) {
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    HWND edit = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, window);
    SetFocus(edit);
    Pump();
    Log().clear();
    Screen().TypeKey('7');
    Screen().KeyDown(VK_SHIFT);
    // Key codes for letters are the capitals, with or without Shift. It is the held Shift that
    // makes the translated character 'A' and not 'a'.
    Screen().TypeKey('A');
    Screen().KeyUp(VK_SHIFT);
    Pump();
    std::vector<WPARAM> characters;
    for (const LoggedMessage& entry : Log()) {
        if (entry.window == edit && entry.message == WM_CHAR) {
            characters.push_back(entry.wParam);
        }
    }
    EXPECT_EQ(characters, (std::vector<WPARAM>{'7', 'A'}));
    // The key message has to come before the character made from it.
    EXPECT_EQ(MessagesOf(edit, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}).front(), WM_KEYDOWN);
    EXPECT_EQ(Count(window, WM_KEYDOWN), 0);
}

TEST_F(InputRouting, AltF4AndTheCloseButtonCloseTheWindow) {
    for (bool byKeyboard : {true, false}) {
        SCOPED_TRACE(byKeyboard ? "Alt+F4" : "close button");
        HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100);
        Pump();
        Log().clear();
        if (byKeyboard) {
            Screen().KeyDown(VK_MENU);
            Screen().TypeKey(VK_F4);
            Screen().KeyUp(VK_MENU);
        } else {
            RECT rect{};
            GetWindowRect(window, &rect);
            // The point is 12 pixels in from the right edge and 10 down, past the 4-pixel frame
            // and on the close button.
            Screen().Click(rect.right - 12, rect.top + 10);
        }
        Pump();
        EXPECT_FALSE(IsWindow(window));
        // Both ways must take the same path: a system command, then WM_CLOSE, then destruction. A
        // handler for WM_CLOSE thus sees either one.
        std::vector<UINT> closing = MessagesOf(window, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
        EXPECT_EQ(closing, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    }
}

TEST_F(InputRouting, TheClassCursorIsShownOverTheClientArea) {
    WNDCLASSA handClass{};
    handClass.lpfnWndProc = WindowTest::RecordingProc;
    handClass.lpszClassName = "HandOver";
    handClass.hCursor = LoadCursorA(nullptr, IDC_HAND);
    RegisterClassA(&handClass);
    Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, "HandOver");
    Pump();
    Screen().MovePointer(50, 50);
    Pump();
    // Comparing handles works because loading the same system cursor again gives the same handle.
    EXPECT_EQ(Screen().CursorShape(), LoadCursorA(nullptr, IDC_HAND));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
}

TEST_F(InputRouting, TrayIconEventsArriveAsTheCallbackMessage) {
    HWND owner = Make(WS_POPUP, 0, 0, 10, 10);
    TrayIconDesc icon{owner, 149, WM_USER + 10, Surface(16, 16), "Veltrane"};
    ASSERT_TRUE(Screen().AddTrayIcon(icon));
    // An icon is identified by its owner and number, so adding the same pair twice is refused.
    EXPECT_FALSE(Screen().AddTrayIcon(icon));
    ASSERT_TRUE(Screen().SendTrayMouse(owner, 149, WM_RBUTTONUP));
    Pump();
    ASSERT_EQ(Count(owner, WM_USER + 10), 1);
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_USER + 10) {
            // The callback message carries the icon's number in wParam and the mouse message in
            // lParam, with no pointer position.
            EXPECT_EQ(entry.wParam, 149u);
            EXPECT_EQ(static_cast<UINT>(entry.lParam), WM_RBUTTONUP);
        }
    }
    EXPECT_TRUE(Screen().DeleteTrayIcon(owner, 149));
    // Once the icon is gone, the same mouse event finds no target and reports failure.
    EXPECT_FALSE(Screen().SendTrayMouse(owner, 149, WM_RBUTTONUP));
}

TEST_F(InputRouting, DraggingTheCaptionMovesTheWindow) {
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100);
    Pump();
    Screen().MovePointer(150, 110);
    Screen().Press();
    // The window moves by the whole distance from the press at 150,110 to the last point at
    // 180,150. That is 30 across and 40 down, taking it from 100,100 to 130,140. The stop in
    // between must not add to it.
    Screen().MovePointer(170, 140);
    Screen().MovePointer(180, 150);
    Screen().Release();
    Pump();
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 130);
    EXPECT_EQ(rect.top, 140);
    EXPECT_EQ(GetCapture(), nullptr);
    // One pair of enter and exit messages covers the whole drag, however many moves it contains.
    EXPECT_EQ(Count(window, WM_ENTERSIZEMOVE), 1);
    EXPECT_EQ(Count(window, WM_EXITSIZEMOVE), 1);
}

TEST_F(InputRouting, TheMinimiseButtonMinimisesAndRestoreBringsTheWindowBack) {
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100);
    Pump();
    RECT rect{};
    GetWindowRect(window, &rect);
    const int button = GetSystemMetrics(SM_CXSIZE) - 2;
    // Steps left past the 4-pixel frame, a 2-pixel gap, the close button and another gap, then
    // half a button more, to the middle of the neighbouring one. With an SM_CXSIZE of 18 the
    // button is 16 wide, and x is 300 - 4 - 2 - 16 - 2 - 8 = 268.
    Screen().Click(rect.right - 4 - 2 - button - 2 - button / 2, rect.top + 10);
    Pump();
    EXPECT_TRUE(IsIconic(window));
    // The pixel is on the window's left edge, halfway down, so it shows the frame when the window
    // is up and the desktop when it is not.
    EXPECT_EQ(Screen().Snapshot().Pixel(100, 150), HeadlessDisplay::kDesktopPixel)
        << "a minimised window leaves the screen";
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_NE(Screen().Snapshot().Pixel(100, 150), HeadlessDisplay::kDesktopPixel)
        << "the frame is back";
}
