/*
 * Runs tracked popups through their life: placement, selection by mouse and key, the ways out,
 * submenus, the input grab and the messages the menu window gets. Tracking blocks until the menu
 * closes, so input is queued as steps beforehand, and what exists only while the menu is shown is
 * read inside a step. The command is posted, so a test pumps messages after tracking before it
 * looks in the log, unless it asks for the id as the return value. The fixture supplies an active
 * owner window and a fresh popup for a test.
 */
#include "menu_test_support.h"
#include "platform/base/threads.h"
#include "platform/gdi/gdi.h"
#include "platform/menu/popup_intercept.h"

#include <cstring>

namespace {

// The tray's popup: "&Open" (the default item) to "E&xit".
HMENU BuildTrayPopup() {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 32779, "&Open");
    AppendMenuA(popup, MF_STRING, 57664, "&About Veltrane...");
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING, 131, "&Start");
    AppendMenuA(popup, MF_STRING, 132, "S&top");
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING, 3, "Test Sound");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 4, "Stop Test\tCtrl+T");
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING, 32778, "E&xit");
    SetMenuDefaultItem(popup, 0, TRUE);
    return popup;
}

bool IsMenuWindow(HWND window) {
    char name[10] = {};
    // The class name of a menu window has six characters. With room for nine, a longer name that
    // starts the same way returns a length above 6 and is refused.
    return GetClassNameA(window, name, sizeof(name)) == 6 && std::strcmp(name, "#32768") == 0;
}

class PopupMenu : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
        SetForegroundWindow(m_owner);
        Pump();
        Log().clear();
        m_popup = BuildTrayPopup();
    }
    void TearDown() override {
        DestroyMenu(m_popup);
        MenuTest::TearDown();
    }

    HWND m_owner = nullptr;
    HMENU m_popup = nullptr;
};

TEST_F(PopupMenu, ATrackedPopupReturnsAfterASelectionAndPostsItsCommand) {
    Screen().MovePointer(400, 300);
    Pump();
    RECT placed{};
    // Hovering and clicking are separate steps so that the picture shows the item selected; the
    // rectangle is read before the click, since a closed popup has none.
    Steps().push_back([&] {
        POINT at = ItemCentre(m_owner, m_popup, 3);
        Screen().MovePointer(at.x, at.y);
    });
    Steps().push_back([&] {
        GetMenuItemRect(m_owner, m_popup, 0, &placed);
        SaveArtifact("tray_popup.png");
        ClickItem(m_owner, m_popup, 3);
    });
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_TRUE(TrackPopupMenu(m_popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, cursor.x,
                               cursor.y, 0, m_owner, nullptr));
    EXPECT_TRUE(Commands(m_owner).empty()) << "the command is posted, not sent";
    Pump();
    EXPECT_EQ(Commands(m_owner), (std::vector<WPARAM>{131}));
    EXPECT_EQ(placed.left, 400 + 3) << "the first item starts inside the frame at the cursor";
    EXPECT_EQ(placed.top, 300 + 3);
}

TEST_F(PopupMenu, EscapeAndAPressOutsideCloseWithoutACommand) {
    for (int way = 0; way < 2; ++way) {
        Log().clear();
        // The press at x = 5 misses the popup, which opens at x = 200 and extends to the right.
        Steps().push_back([&] { way == 0 ? Type({VK_ESCAPE}) : Screen().Click(5, 700); });
        EXPECT_TRUE(TrackPopupMenu(m_popup, TPM_LEFTBUTTON, 200, 200, 0, m_owner, nullptr));
        Pump();
        EXPECT_TRUE(Commands(m_owner).empty());
        EXPECT_EQ(Count(m_owner, WM_EXITMENULOOP), 1);
    }
}

TEST_F(PopupMenu, ReturnCommandGivesTheChosenItemAndGrayedItemsDoNotRun) {
    // Position 7 is the grayed item. Had the click closed the menu, the next step would not run
    // during this call and the result would not be 32778.
    Steps().push_back([&] { ClickItem(m_owner, m_popup, 7); }); // grayed: stays open
    Steps().push_back([&] { ClickItem(m_owner, m_popup, 9); });
    BOOL chosen =
        TrackPopupMenu(m_popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, 0, m_owner, nullptr);
    EXPECT_EQ(chosen, 32778);
    Pump();
    // TPM_RETURNCMD hands the id back in place of a WM_COMMAND, so nothing arrives even after
    // pumping.
    EXPECT_TRUE(Commands(m_owner).empty());
}

TEST_F(PopupMenu, APopupNearTheScreensCornerStaysOnTheScreen) {
    HMENU popup = m_popup;
    RECT seen{};
    Steps().push_back([&] {
        // The item's centre leads to the menu window, whose handle the tracking call does not give
        // out.
        HWND window = WindowFromPoint(ItemCentre(m_owner, popup, 0));
        GetWindowRect(window, &seen);
        Type({VK_ESCAPE});
    });
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    TrackPopupMenu(popup, TPM_LEFTBUTTON, screen.cx - 5, screen.cy - 5, 0, m_owner, nullptr);
    EXPECT_LE(seen.right, screen.cx);
    EXPECT_LE(seen.bottom, screen.cy);
    // Without this, a rectangle still at zero because the step never ran would pass the two checks
    // above.
    EXPECT_GT(seen.right - seen.left, 50);
}

// What a WH_CALLWNDPROC hook sees of the menu window, and a subclassed procedure that, like
// the XP-look code, makes the window 4 pixels larger and keeps the margin out of the client.
std::vector<UINT> g_sequence;
// Filled together with g_sequence, so one index gives a message and whether the window was visible
// when it was sent.
std::vector<bool> g_visibleAt;
HHOOK g_hook = nullptr;
// Also the mark that the subclass is in place: null until the hook has replaced the procedure.
WNDPROC g_previous = nullptr;
HWND g_menuWindow = nullptr;

COLORREF g_marginBeforePaint = 0;
COLORREF g_marginPrinted = 0;

// A pixel of the shadow margin, two in from the window's bottom right corner.
COLORREF MarginPixel(HWND window, HDC dc) {
    // A window DC starts at the window's corner, not the screen's, so the size is used: a 200 by
    // 300 window is sampled at (198, 298).
    RECT rect{};
    GetWindowRect(window, &rect);
    return GetPixel(dc, rect.right - rect.left - 2, rect.bottom - rect.top - 2);
}

LRESULT WideningProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT) {
        // Sampled before the previous procedure runs, so it catches what the window shows ahead of
        // its own frame painting.
        HDC dc = GetWindowDC(window);
        g_marginBeforePaint = MarginPixel(window, dc);
        ReleaseDC(window, dc);
    }
    if (message == WM_WINDOWPOSCHANGING) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // The growth goes in before the call and the margin comes off after it, so the previous
        // procedure sees the larger size and its client rectangle then loses 4 pixels at the right
        // and bottom.
        pos->cx += 4;
        pos->cy += 4;
    }
    LRESULT result = CallWindowProcA(g_previous, window, message, wParam, lParam);
    if (message == WM_PRINT) {
        // Marked, to tell the printed image from anything painted later.
        SetPixel(reinterpret_cast<HDC>(wParam), 0, 0, RGB(1, 2, 3));
        g_marginPrinted = MarginPixel(window, reinterpret_cast<HDC>(wParam));
    }
    if (message == WM_NCCALCSIZE) {
        // rgrc[0] is the first field, so this also holds when lParam points to a plain RECT.
        auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        params->rgrc[0].right -= 4;
        params->rgrc[0].bottom -= 4;
    }
    return result;
}

LRESULT RecordingHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* seen = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && IsMenuWindow(seen->hwnd)) {
        g_sequence.push_back(seen->message);
        g_visibleAt.push_back(IsWindowVisible(seen->hwnd) != FALSE);
        if (seen->message == WM_PRINT) {
            EXPECT_EQ(seen->lParam, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        }
        // The hook runs before the message is delivered, early enough for the new procedure to see
        // the sizing that follows. The null test keeps a repeated MN_SIZEWINDOW from storing
        // WideningProc as its own predecessor, which would recurse without end.
        if (seen->message == MN_SIZEWINDOW && g_previous == nullptr) {
            g_menuWindow = seen->hwnd;
            g_previous = reinterpret_cast<WNDPROC>(
                SetWindowLongA(seen->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(WideningProc)));
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// The first index of `message` in the recorded sequence at or after `from`, or -1.
int Find(UINT message, int from = 0) {
    for (int i = from; i < static_cast<int>(g_sequence.size()); ++i) {
        if (g_sequence[i] == message) {
            return i;
        }
    }
    return -1;
}

TEST_F(PopupMenu, TheMenuWindowGoesThroughTheDocumentedSequenceAndKeepsASubclassesSize) {
    // These globals outlive a test; a stale g_previous would stop the hook from subclassing the
    // new window.
    g_sequence.clear();
    g_visibleAt.clear();
    g_previous = nullptr;
    g_hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordingHook, nullptr, GetCurrentThreadId());
    SIZE window{};
    SIZE client{};
    Steps().push_back([&] {
        RECT rect{};
        GetWindowRect(g_menuWindow, &rect);
        window = SIZE{rect.right - rect.left, rect.bottom - rect.top};
        GetClientRect(g_menuWindow, &rect);
        client = SIZE{rect.right, rect.bottom};
        Type({VK_ESCAPE});
    });
    TrackPopupMenu(m_popup, TPM_LEFTBUTTON, 300, 200, 0, m_owner, nullptr);
    UnhookWindowsHookEx(g_hook);

    int create = Find(WM_CREATE);
    int size = Find(MN_SIZEWINDOW);
    int changing = Find(WM_WINDOWPOSCHANGING);
    // Creating a window already sends WM_NCCALCSIZE, so the search starts at the resize; likewise
    // the erase is looked for from the print onwards, and the hide after the first show.
    int calc = Find(WM_NCCALCSIZE, changing);
    int print = Find(WM_PRINT);
    int printErase = Find(WM_ERASEBKGND, print);
    int show = Find(WM_SHOWWINDOW);
    int ncPaint = Find(WM_NCPAINT, show);
    int paint = Find(WM_PAINT, show);
    int hide = Find(WM_SHOWWINDOW, show + 1);
    int ncDestroy = Find(WM_NCDESTROY);
    ASSERT_GE(create, 0);
    EXPECT_LT(create, size);
    EXPECT_LT(size, changing);
    EXPECT_LT(changing, calc);
    EXPECT_LT(calc, print);
    EXPECT_LT(print, printErase);
    EXPECT_LT(printErase, show);
    EXPECT_FALSE(g_visibleAt[print]);
    EXPECT_FALSE(g_visibleAt[printErase]) << "the printed image's background comes while hidden";
    EXPECT_LT(show, ncPaint);
    EXPECT_LT(ncPaint, paint);
    EXPECT_LT(paint, hide);
    EXPECT_LT(hide, ncDestroy);
    EXPECT_EQ(ncDestroy, static_cast<int>(g_sequence.size()) - 1);

    // Three pixels of frame on each side, four more to the right and below, as asked.
    EXPECT_EQ(window.cx, client.cx + 6 + 4);
    EXPECT_EQ(window.cy, client.cy + 6 + 4);
    EXPECT_EQ(g_marginBeforePaint, g_marginPrinted)
        << "before it paints, the window shows its printed image";
    RECT first{};
    EXPECT_FALSE(GetMenuItemRect(m_owner, m_popup, 0, &first)) << "no rectangle once closed";
}

} // namespace

namespace {

// Counts for MenuWindowCount through the pointer in lParam; returning TRUE keeps the enumeration
// going past the first match.
BOOL CountMenuWindow(HWND window, LPARAM count) {
    *reinterpret_cast<int*>(count) += IsMenuWindow(window);
    return TRUE;
}

int MenuWindowCount() {
    int count = 0;
    EnumWindows(CountMenuWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(PopupMenu, AMenuDestroyedWhileShownLeavesNoMenuWindowBehind) {
    int during = 0;
    Steps().push_back([&] {
        during = MenuWindowCount();
        DestroyMenu(m_popup);
        // The tracking call already has the handle, so clearing m_popup matters for TearDown,
        // which would otherwise destroy the same menu twice. The keys that follow go to a loop
        // whose menu is gone.
        m_popup = nullptr;
        Type({VK_DOWN, VK_ESCAPE});
    });
    EXPECT_TRUE(TrackPopupMenu(m_popup, TPM_LEFTBUTTON, 50, 50, 0, m_owner, nullptr));
    Pump();
    EXPECT_EQ(during, 1);
    EXPECT_EQ(MenuWindowCount(), 0);
    EXPECT_TRUE(Commands(m_owner).empty());
}

} // namespace

namespace {

TEST_F(PopupMenu, AHiddenOwnerStillTracksAndReceivesTheCommand) {
    HWND hidden = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100, 200, 150);
    Pump();
    Log().clear();
    Steps().push_back([&] { ClickItem(hidden, m_popup, 0); });
    EXPECT_TRUE(
        TrackPopupMenu(m_popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, 640, 400, 0, hidden, nullptr));
    PostMessageA(hidden, WM_NULL, 0, 0);
    Pump();
    EXPECT_EQ(Commands(hidden), (std::vector<WPARAM>{32779}));
    EXPECT_EQ(Count(hidden, WM_INITMENUPOPUP), 1);
    // Zero means the click ended the loop; running out of steps would have counted one.
    EXPECT_EQ(ExtraIdles(), 0);
}

} // namespace

namespace {

TEST_F(PopupMenu, ASubmenuOpensByKeyAndByHoverAndLeftClosesIt) {
    HMENU inner = CreatePopupMenu();
    AppendMenuA(inner, MF_STRING, 501, "&Inner");
    // m_popup now owns the submenu, so the DestroyMenu in TearDown frees both.
    AppendMenuA(m_popup, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "&More");
    // Ten items plus this one make the last position 11 - 1 = 10.
    int last = GetMenuItemCount(m_popup) - 1;
    Steps().push_back([&] { Type({VK_UP, VK_RIGHT}); }); // Up wraps to "&More"
    Steps().push_back([&] { Type({VK_LEFT}); });
    Steps().push_back([&] {
        POINT at = ItemCentre(m_owner, m_popup, last);
        Screen().MovePointer(at.x, at.y);
    });
    Steps().push_back([&] { ClickItem(m_owner, inner, 0); });
    EXPECT_EQ(TrackPopupMenu(m_popup, TPM_RETURNCMD, 100, 100, 0, m_owner, nullptr), 501);
    std::vector<LPARAM> opened;
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(entry.wParam) == inner) {
            opened.push_back(entry.lParam);
        }
    }
    // Two openings, one by key and one by hover; Left must have closed the submenu in between for
    // the second to be sent. The low word is the position, the high word FALSE because it is no
    // window menu.
    EXPECT_EQ(opened, (std::vector<LPARAM>{MAKELPARAM(last, FALSE), MAKELPARAM(last, FALSE)}));
}

} // namespace

namespace {

// While tracked, the menu holds the display's pointer and keyboard grab on its own window, so
// that a press on another program's window reaches it; every way out lets go.
TEST_F(PopupMenu, TheMenuHoldsTheInputGrabUntilEveryWayOut) {
    enum class Way { ClickItem, Return, Escape, PressOutside, EndMenu, OwnerDestroyed };
    const Way ways[] = {Way::ClickItem,    Way::Return,  Way::Escape,
                        Way::PressOutside, Way::EndMenu, Way::OwnerDestroyed};
    for (Way way : ways) {
        SCOPED_TRACE(static_cast<int>(way));
        // A new owner for each way, because the last way destroys it.
        HWND owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
        SetForegroundWindow(owner);
        Pump();
        bool grabbedByMenu = false;
        Steps().push_back([&] {
            grabbedByMenu =
                IsMenuWindow(Screen().InputGrab()) && IsWindowVisible(Screen().InputGrab());
            switch (way) {
            case Way::ClickItem:
                ClickItem(owner, m_popup, 3);
                break;
            case Way::Return:
                Type({VK_DOWN, VK_RETURN});
                break;
            case Way::Escape:
                Type({VK_ESCAPE});
                break;
            case Way::PressOutside:
                Screen().Click(5, 700);
                break;
            case Way::EndMenu:
                EndMenu();
                break;
            case Way::OwnerDestroyed:
                DestroyWindow(owner);
                break;
            }
        });
        TrackPopupMenu(m_popup, TPM_LEFTBUTTON, 200, 200, 0, owner, nullptr);
        EXPECT_TRUE(grabbedByMenu) << "the grab is on the menu's own window";
        EXPECT_EQ(Screen().InputGrab(), nullptr);
        EXPECT_EQ(ExtraIdles(), 0);
        Pump();
    }
}

// The popup a notification-area host shows itself never starts the loop, so nothing is grabbed.
TEST_F(PopupMenu, APopupTheInterceptorTakesGrabsNothing) {
    // Starts as a non-null marker, so the null check further down also proves that the interceptor
    // ran.
    HWND grabbedMeanwhile = reinterpret_cast<HWND>(1);
    PopupInterceptor previous = SetPopupInterceptor([&](HMENU, UINT, HWND) {
        grabbedMeanwhile = Screen().InputGrab();
        return true;
    });
    EXPECT_FALSE(TrackPopupMenu(m_popup, TPM_LEFTBUTTON, 200, 200, 0, m_owner, nullptr));
    // The interceptor refers to locals of this test, so the previous one goes back in before they
    // disappear.
    SetPopupInterceptor(previous);
    EXPECT_EQ(grabbedMeanwhile, nullptr);
    EXPECT_EQ(Screen().InputGrab(), nullptr);
    EXPECT_EQ(Count(m_owner, WM_ENTERMENULOOP), 0);
}

// When another program has the keyboard nothing of ours is active, yet the grab brings the keys
// to us: the menu takes them.
TEST_F(PopupMenu, KeysReachTheMenuWhenNoWindowOfOursIsActive) {
    RawInputEvent deactivate;
    deactivate.kind = RawInputEvent::Kind::Deactivate;
    DeliverRawInput(deactivate);
    Pump();
    ASSERT_EQ(GetActiveWindow(), nullptr);
    // Two Downs reach position 1, whose id 57664 comes back as the return value.
    Steps().push_back([&] { Type({VK_DOWN, VK_DOWN, VK_RETURN}); });
    EXPECT_EQ(TrackPopupMenu(m_popup, TPM_RETURNCMD, 200, 200, 0, m_owner, nullptr), 57664);
    EXPECT_EQ(ExtraIdles(), 0);
}

} // namespace
