// The menu window hook on the headless display, over its flat desktop: kestrune's menus opened
// from a marked owner window that answers the menu messages as kestrune's main window does,
// and the popup windows read back from the screen: their size, frame, joint and shadow, and
// which windows are taken over and given back.
#include "kestrune/resources/kestrune_ids.h"
#include "menu_test_support.h"
#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/cwnd.h"
#include "platform/base/threads.h"
#include "platform/gdi/png_file.h"
#include "platform/gdi/sys_colors.h"
#include "tests/xplook/menu_shadow_expectations.h"
#include "xplook/hls_color.h"
#include "xplook/menu_conversion.h"
#include "xplook/menu_item_messages.h"
#include "xplook/menu_painting.h"
#include "xplook/menu_shadow.h"
#include "xplook/menu_window_hook.h"
#include "xplook/menu_window_mark.h"
#include "xplook/windows_version_class.h"

#include <cstring>
#include <vector>

namespace {

// GetClassNameA returns the length without the terminator, 6 for "#32768". A longer name is cut to
// the 9 characters that fit and fails the length test, so it cannot match by its beginning.
bool IsMenuWindow(HWND window) {
    char name[10] = {};
    return GetClassNameA(window, name, sizeof name) == 6 && std::strcmp(name, "#32768") == 0;
}

// EnumWindows callback: the list travels in the LPARAM, and TRUE keeps the enumeration going past
// windows that do not match. Menu windows that exist but are hidden are left out.
BOOL CollectMenuWindow(HWND window, LPARAM list) {
    if (IsMenuWindow(window) && IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}

// The shown menu windows, newest first.
std::vector<HWND> ShownMenuWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectMenuWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Asks the class registration, not a window, so the answer stays the class's own procedure even
// while a single menu window has been given another one.
WNDPROC MenuClassProc() {
    WNDCLASSA info{};
    GetClassInfoA(nullptr, "#32768", &info);
    return info.lpfnWndProc;
}

// A popup as a step saw it while shown.
struct SeenPopup {
    // Null means that no popup was seen. Tests assert on it before they trust the other fields.
    HWND window = nullptr;
    // The outer rectangle in screen coordinates, including the shadow margin when there is one.
    RECT rect{};
    RECT client{};
    // The whole screen, copied while the popup was up, since the popup is gone by the time a test
    // reads the pixels.
    Surface screen;
    bool taken = false; // the replacement procedure was its procedure
    // The procedure stored in the window's "XPWndProp_OldProc" property, null when the property is
    // absent.
    WNDPROC kept = nullptr;
};

// Fixture for looking at live popups. Opening a menu does not return until the menu closes, so a
// test first queues a step that records the popup and types the keys that close it, and only then
// opens the menu. The recorded SeenPopup is checked afterwards.
class MenuHook : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        InstallMenuHook();
        m_handler = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* result) {
            return AnswerMenus(window, message, wParam, lParam, result);
        };
        m_bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MENU_BAR));
        m_tray = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        ASSERT_NE(m_bar, nullptr);
        m_file = GetSubMenu(m_bar, 0);
        m_owner = MakeMainWindow(m_bar);
        // The mark decides whether popups of this owner are taken over. It is set before the bar
        // is converted and before any popup opens.
        MarkMenuWindow(CWnd::FromHandle(m_owner), TRUE);
        ConvertWindowMenuBar(CWnd::FromHandle(m_owner));
        DrawMenuBar(m_owner);
        Pump();
        m_desktop = Screen().Snapshot();
    }
    void TearDown() override {
        // Installs are counted and a test may end with more or fewer than the one made in SetUp,
        // so they are removed until none is left.
        while (MenuHookUses() > 0) {
            RemoveMenuHook();
        }
        DestroyMenu(m_tray);
        MenuTest::TearDown();
        DestroyMenu(m_bar);
    }

    // The owner's share, as kestrune's main window has it.
    bool AnswerMenus(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        CWnd* owner = CWnd::FromHandle(window);
        switch (message) {
        case WM_INITMENUPOPUP:
            // The mark is read at every opening, so a test that clears it affects the next popup
            // without making a new owner.
            ConvertMenu(owner, reinterpret_cast<HMENU>(wParam), IsMenuWindowMarked(owner), FALSE);
            *result = 0;
            return true;
        case WM_MEASUREITEM:
            MeasureMenuItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            *result = TRUE;
            return true;
        case WM_DRAWITEM:
            *result = DrawMenuItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam), window);
            return true;
        default:
            // False reports the message as unanswered and leaves the result untouched.
            return false;
        }
    }

    // Reads the rectangle, pixels, procedure and property in one go, so they describe the same
    // moment. It must run while the window still exists.
    SeenPopup See(HWND window) {
        SeenPopup seen;
        seen.window = window;
        seen.rect = WindowRectOf(window);
        GetClientRect(window, &seen.client);
        seen.screen = Screen().Snapshot();
        seen.taken =
            reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC)) == &MenuWindowProc;
        seen.kept = reinterpret_cast<WNDPROC>(GetPropA(window, "XPWndProp_OldProc"));
        return seen;
    }
    SeenPopup SeeNewest() {
        std::vector<HWND> shown = ShownMenuWindows();
        // ASSERT cannot be used in a function that returns a value. An empty SeenPopup is returned
        // instead, and the caller's check of its window ends the test.
        EXPECT_FALSE(shown.empty());
        return shown.empty() ? SeenPopup{} : See(shown.front());
    }

    // Opens File from the bar with the pointer and looks at its popup.
    SeenPopup DropFile() {
        SeenPopup seen;
        // Queued before the click, because the click starts the menu loop. The first Escape closes
        // the popup and the second leaves the menu bar. An Escape too few would leave the menu
        // open.
        Steps().push_back([&] {
            seen = SeeNewest();
            Type({VK_ESCAPE, VK_ESCAPE});
        });
        ClickItem(m_owner, m_bar, 0);
        Pump();
        return seen;
    }

    // Tracks kestrune's tray popup at a place of the desktop, as the tray icon does.
    SeenPopup TrackTrayPopup(int x, int y, UINT align = 0) {
        // There is no menu bar behind this popup, so one Escape ends the tracking. The align flags
        // choose which corner of the popup lies at x, y; 0 means the top left.
        SeenPopup seen;
        Steps().push_back([&] {
            seen = SeeNewest();
            Type({VK_ESCAPE});
        });
        TrackPopupMenu(GetSubMenu(m_tray, 0), align | TPM_LEFTBUTTON, x, y, 0, m_owner, nullptr);
        Pump();
        return seen;
    }

    static void Save(const SeenPopup& seen, const std::string& name) {
        std::filesystem::create_directories(VELTRANE_ARTIFACTS_DIR);
        EXPECT_TRUE(WritePng(seen.screen, std::string(VELTRANE_ARTIFACTS_DIR) + "/" + name));
    }
    // Takes coordinates relative to the popup's outer corner, so (0, 0) is the first pixel of its
    // frame.
    static std::uint32_t At(const SeenPopup& seen, int x, int y) {
        return seen.screen.Pixel(seen.rect.left + x, seen.rect.top + y);
    }
    // Width and Height include the 4-pixel shadow margin of a popup that was taken over. Tests
    // subtract 4 to get the framed part.
    static int Width(const SeenPopup& seen) { return seen.rect.right - seen.rect.left; }
    static int Height(const SeenPopup& seen) { return seen.rect.bottom - seen.rect.top; }

    HWND m_owner = nullptr;
    HMENU m_bar = nullptr;
    HMENU m_file = nullptr;
    HMENU m_tray = nullptr;
    Surface m_desktop;
};

TEST(MenuVersionClass, EverySystemButXPDrawsItsOwnShadow) {
    struct Case {
        DWORD platform, major, minor;
        int expected;
    };
    // On platform 2, only version 5.1 gives 8. Versions 3.51, 5.2, 6.1 and 10.0 share the value 5.
    const Case cases[] = {{0, 3, 11, 1}, {1, 4, 0, 2}, {1, 4, 10, 3}, {1, 4, 90, 4},
                          {2, 3, 51, 5}, {2, 4, 0, 6}, {2, 5, 0, 7},  {2, 5, 1, 8},
                          {2, 5, 2, 5},  {2, 6, 1, 5}, {2, 10, 0, 5}};
    for (const Case& c : cases) {
        OSVERSIONINFOA info{};
        info.dwPlatformId = c.platform;
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        EXPECT_EQ(WindowsVersionClassOf(info), c.expected)
            << c.platform << " " << c.major << "." << c.minor;
    }
    EXPECT_EQ(GetWindowsVersionClass(), 5) << "the layer reports an NT 6 system";
    EXPECT_TRUE(HasOwnMenuShadow());
}

TEST_F(MenuHook, APopupDroppedFromTheBarIsFramedJoinedAndOnePixelHigher) {
    SeenPopup file = DropFile();
    ASSERT_NE(file.window, nullptr);
    Save(file, "xp_file_popup_framed.png");
    RECT item{};
    ASSERT_TRUE(GetMenuItemRect(m_owner, m_bar, 0, &item));
    // The 6 is the 3-pixel frame on both sides, and the 4 is the shadow margin, which lies on the
    // right and bottom only.
    EXPECT_EQ(Width(file), file.client.right + 6 + 4);
    EXPECT_EQ(Height(file), file.client.bottom + 6 + 4);
    EXPECT_EQ(file.rect.left, item.left);
    EXPECT_EQ(file.rect.top, item.bottom - 1) << "one pixel higher, on the item's last row";

    // The ring: one dark pixel, then two of the text area's colour, on all four sides.
    const int w = Width(file) - 4;
    const int h = Height(file) - 4;
    struct Side {
        const char* name;
        int x, y, dx, dy; // the outermost pixel, and the step inwards
    };
    // Each side is walked inwards from its outermost pixel: on the right, w - 1 is dark and w - 2
    // and w - 3 are light. The top is left out because the joint interrupts its dark line.
    for (const Side& side : {Side{"left", 0, h / 2, 1, 0}, Side{"right", w - 1, h / 2, -1, 0},
                             Side{"bottom", w / 2, h - 1, 0, -1}}) {
        SCOPED_TRACE(side.name);
        EXPECT_EQ(At(file, side.x, side.y), DarkBorder());
        EXPECT_EQ(At(file, side.x + side.dx, side.y + side.dy), LightRing());
        EXPECT_EQ(At(file, side.x + 2 * side.dx, side.y + 2 * side.dy), LightRing());
    }
    EXPECT_EQ(At(file, w - 3, 1), LightRing()) << "the top's rings, right of the joint";
    EXPECT_EQ(At(file, w - 3, 2), LightRing());

    // The joint: the top border opens between the open item's edges.
    const RECT& dropped = DroppedItemRect();
    EXPECT_EQ(dropped.bottom, item.bottom);
    // The joint lies strictly between the item's edge columns. For an item 40 pixels wide that
    // starts at the popup's left edge, open is 1 and shut is 39: x 1 to 38 take the joint's
    // colour, and 0 and 39 stay dark.
    const int open = dropped.left - file.rect.left + 1;
    const int shut = dropped.right - file.rect.left - 1;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(At(file, 0, 0), DarkBorder()) << "the item's left edge";
    for (int x = open; x < shut; ++x) {
        EXPECT_EQ(At(file, x, 0), JointColour()) << "x " << x;
    }
    for (int x = shut; x < w; ++x) {
        EXPECT_EQ(At(file, x, 0), DarkBorder()) << "x " << x;
    }
}

TEST_F(MenuHook, TheShadowDarkensWhatLayBeneathByItsTables) {
    SeenPopup tray = TrackTrayPopup(500, 300);
    ASSERT_NE(tray.window, nullptr);
    Save(tray, "xp_tray_popup_shadow.png");
    const int w = Width(tray);
    const int h = Height(tray);
    int shaded = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Only the right 4 columns and the bottom 4 rows are compared. The unshaded pixels at
            // their ends must equal the desktop exactly.
            if (x < w - 4 && y < h - 4) {
                continue; // the frame and the items
            }
            int factor = ExpectedShadowFactor(x, y, w, h);
            // The desktop is one flat colour, so what lay beneath the popup is known without a
            // picture from before.
            std::uint32_t beneath = HeadlessDisplay::kDesktopPixel;
            ASSERT_EQ(At(tray, x, y), factor == 0 ? beneath : ScaledPixel(beneath, factor))
                << "x " << x << " y " << y << " factor " << factor;
            shaded += factor != 0;
        }
    }
    // Four rows and columns along the edges, less the rounded ends.
    EXPECT_EQ(shaded, 4 * (w + h) - 57);
    // Asks the drawing code's own function, not the expected tables: the outermost corner pixel is
    // left alone.
    EXPECT_EQ(MenuShadowFactor(w - 1, h - 1, w, h), 0);
}

TEST_F(MenuHook, TheTrayPopupAndASubmenuHaveNoJoint) {
    // With a bar item remembered, a joint drawn from that memory alone would show up in the tray
    // popup's top line.
    DropFile(); // the last open bar item stays known
    SeenPopup tray = TrackTrayPopup(500, 300);
    ASSERT_NE(tray.window, nullptr);
    EXPECT_TRUE(tray.taken);
    for (int x = 0; x < Width(tray) - 4; ++x) {
        ASSERT_EQ(At(tray, x, 0), DarkBorder()) << "tray popup x " << x;
    }

    HMENU more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, 9001, "&Start");
    AppendMenuA(m_file, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More");
    SeenPopup submenu;
    // File opens from the pointer with nothing selected, so Up wraps round to the last item, the
    // "More" just appended, and Right opens its submenu. The next step then finds the submenu as
    // the newest window.
    Steps().push_back([&] { Type({VK_UP, VK_RIGHT}); });
    Steps().push_back([&] {
        submenu = SeeNewest();
        // One Escape each for the submenu, the File popup and the menu bar.
        Type({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
    });
    ClickItem(m_owner, m_bar, 0);
    Pump();
    ASSERT_NE(submenu.window, nullptr);
    EXPECT_TRUE(submenu.taken);
    for (int x = 0; x < Width(submenu) - 4; ++x) {
        ASSERT_EQ(At(submenu, x, 0), DarkBorder()) << "submenu x " << x;
    }
    // RemoveMenu only detaches the submenu, so it still has to be destroyed separately. File is
    // put back as it was loaded.
    RemoveMenu(m_file, GetMenuItemCount(m_file) - 1, MF_BYPOSITION);
    DestroyMenu(more);
}

TEST_F(MenuHook, APopupNearTheScreensEdgeShowsNoBlackWhereItsShadowReadsOffTheScreen) {
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Right and bottom alignment put the popup's far corner at the screen's corner, which pushes
    // the shadow margin over the edge.
    SeenPopup corner = TrackTrayPopup(screen.cx, screen.cy, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
    ASSERT_NE(corner.window, nullptr);
    Save(corner, "xp_popup_at_the_corner.png");
    ASSERT_GT(corner.rect.right, screen.cx) << "the margin reaches past the screen";
    ASSERT_GT(corner.rect.bottom, screen.cy);
    const int w = Width(corner);
    const int h = Height(corner);
    // The loops stop at the screen's edge, beyond which there are no pixels to read. A factor of 0
    // covers the frame, the items and the unshaded ends, which are not compared here.
    for (int y = 0; corner.rect.top + y < screen.cy; ++y) {
        for (int x = 0; corner.rect.left + x < screen.cx; ++x) {
            int factor = ExpectedShadowFactor(x, y, w, h);
            if (factor != 0) {
                ASSERT_EQ(At(corner, x, y), ScaledPixel(HeadlessDisplay::kDesktopPixel, factor))
                    << "x " << x << " y " << y;
            }
        }
    }
}

TEST_F(MenuHook, APopupOpenedWhileAnUnmarkedWindowIsInFrontIsLeftStandard) {
    // Takes back the mark set in SetUp while the hook stays installed, so the mark alone makes the
    // difference.
    MarkMenuWindow(CWnd::FromHandle(m_owner), FALSE);
    SeenPopup plain = TrackTrayPopup(500, 300);
    ASSERT_NE(plain.window, nullptr);
    EXPECT_FALSE(plain.taken);
    EXPECT_EQ(plain.kept, nullptr);
    // Just the 3-pixel frame on both sides, without the extra 4 of a popup that was taken over.
    EXPECT_EQ(Width(plain), plain.client.right + 6) << "no shadow margin";
    EXPECT_EQ(plain.rect.top, 300) << "not raised";
    EXPECT_EQ(MenuWindowRecords(), 0);
}

TEST_F(MenuHook, AMenuWindowAlreadyTakenOverIsNotTakenAgain) {
    SeenPopup first;
    SeenPopup again;
    Steps().push_back([&] {
        first = SeeNewest();
        // The hook sees the measuring message once more for a window it has taken already.
        SendMessageA(first.window, MN_SIZEWINDOW, 0, 0);
        again = See(first.window);
        Type({VK_ESCAPE});
    });
    TrackPopupMenu(GetSubMenu(m_tray, 0), TPM_LEFTBUTTON, 500, 300, 0, m_owner, nullptr);
    Pump();
    ASSERT_NE(first.window, nullptr);
    EXPECT_TRUE(first.taken);
    EXPECT_EQ(first.kept, MenuClassProc()) << "the property holds the class's own procedure";
    EXPECT_TRUE(again.taken);
    // Were the window taken twice, the property would name the replacement itself, and a message
    // passed on to the previous procedure would come straight back.
    EXPECT_EQ(again.kept, MenuClassProc()) << "not the replacement as its own previous";
}

// What a later hook sees of the menu window's procedure at each message, from its hiding on.
struct AfterHide {
    // Set at the first hiding and not cleared until the test starts over with a fresh AfterHide.
    bool hidden = false;
    int seen = 0;
    // Counts the messages at which either trace was left, the replacement procedure or the
    // property. Both must be gone by then.
    int stillTaken = 0;
};
// Globals, because a hook procedure is a plain function and gets no pointer to the test. The test
// resets this before it sets the hook.
AfterHide g_afterHide;
HHOOK g_watch = nullptr;

LRESULT WatchHiding(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && IsMenuWindow(sent->hwnd)) {
        if (g_afterHide.hidden) {
            ++g_afterHide.seen;
            bool taken = reinterpret_cast<WNDPROC>(GetWindowLongA(sent->hwnd, GWL_WNDPROC)) ==
                             &MenuWindowProc ||
                         GetPropA(sent->hwnd, "XPWndProp_OldProc") != nullptr;
            g_afterHide.stillTaken += taken;
        }
        // Comes after the counting, so the hiding message itself is not counted: the window may
        // still be taken when it arrives.
        if (sent->message == WM_SHOWWINDOW && sent->wParam == FALSE) {
            g_afterHide.hidden = true;
        }
    }
    // The newest hook is called first, so hooks set earlier see the message only if it is passed
    // on here.
    return CallNextHookEx(g_watch, code, wParam, lParam);
}

TEST_F(MenuHook, AHiddenPopupHasItsOwnProcedureBackAndNoRecord) {
    g_afterHide = AfterHide{};
    g_watch = SetWindowsHookExA(WH_CALLWNDPROC, WatchHiding, nullptr, GetCurrentThreadId());
    SeenPopup shown = TrackTrayPopup(500, 300);
    UnhookWindowsHookEx(g_watch);
    EXPECT_TRUE(shown.taken);
    EXPECT_TRUE(g_afterHide.hidden);
    // Without at least one message seen, the zero below would prove nothing.
    EXPECT_GT(g_afterHide.seen, 0) << "messages after the hiding (the hide's sizing, destruction)";
    EXPECT_EQ(g_afterHide.stillTaken, 0);
    EXPECT_EQ(MenuWindowRecords(), 0);
}

TEST_F(MenuHook, InstallsAreCountedAndTheLastRemoveGivesEveryWindowBack) {
    // The one install comes from SetUp.
    EXPECT_EQ(MenuHookUses(), 1);
    InstallMenuHook();
    EXPECT_EQ(MenuHookUses(), 2);
    RemoveMenuHook();
    EXPECT_TRUE(MenuHookInstalled()) << "one install is left";
    EXPECT_TRUE(TrackTrayPopup(500, 300).taken);

    // The last remove, while a popup is shown: it is given back at once.
    SeenPopup during;
    // Starts as true so that the check below fails if the step never runs. The defaults of the
    // empty SeenPopup, not taken and nothing kept, would pass unnoticed.
    bool installedAfter = true;
    Steps().push_back([&] {
        // The handle is fetched first, so the same window is examined after the hook has gone.
        HWND window = ShownMenuWindows().front();
        RemoveMenuHook();
        during = See(window);
        installedAfter = MenuHookInstalled();
        Type({VK_ESCAPE});
    });
    TrackPopupMenu(GetSubMenu(m_tray, 0), TPM_LEFTBUTTON, 500, 300, 0, m_owner, nullptr);
    Pump();
    EXPECT_FALSE(during.taken);
    EXPECT_EQ(during.kept, nullptr);
    EXPECT_FALSE(installedAfter);
    EXPECT_EQ(MenuWindowRecords(), 0);

    // The count stays at 0 and does not go negative, so the single install below is enough to take
    // popups over again.
    RemoveMenuHook(); // nothing installed: nothing happens
    EXPECT_EQ(MenuHookUses(), 0);
    EXPECT_FALSE(TrackTrayPopup(500, 300).taken);
    InstallMenuHook();
    EXPECT_TRUE(TrackTrayPopup(500, 300).taken) << "installed again after the last remove";
}

} // namespace
