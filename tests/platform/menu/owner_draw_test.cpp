/*
 * Checks menus whose items their owner measures and paints. The fixture's handler answers
 * WM_MEASUREITEM with a fixed size and WM_DRAWITEM with a green fill, keeping what came with them
 * in two lists; the tests then open, hover or deactivate a menu and compare the last recorded
 * state of an item. The data word ties the parts together: it is set on the item before display,
 * comes back in both messages, selects the height and serves as the key for looking up a state.
 */
#include "menu_test_support.h"
#include "platform/base/threads.h"
#include "platform/gdi/gdi.h"

namespace {

struct Drawn {
    UINT itemID;
    UINT state;
    HWND menu;
    RECT rect;
    ULONG_PTR data;
};

// Turns every item of `menu` into an owner-drawn one whose data word is its position + 100.
void MakeOwnerDrawn(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = kMenuItemInfoSize32;
        info.fMask = MIIM_TYPE;
        // Reading the type first keeps the flags the item already has when MFT_OWNERDRAW is added;
        // the second mask also writes the data word, so item 2 ends up with 102.
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        info.fMask = MIIM_TYPE | MIIM_DATA;
        info.fType |= MFT_OWNERDRAW;
        info.dwItemData = static_cast<ULONG_PTR>(100 + i);
        SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    }
}

class OwnerDraw : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
            if (message == WM_MEASUREITEM) {
                auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                EXPECT_EQ(measure->CtlType, ODT_MENU);
                m_measured.push_back(measure->itemData);
                measure->itemWidth = 90;
                // Data words from 100 give a height of 20 pixels, those from 200 give 0, which
                // leaves the height of a bar item to the menu code.
                measure->itemHeight = measure->itemData >= 200 ? 0 : 20;
                *result = TRUE;
                return true;
            }
            if (message == WM_DRAWITEM) {
                auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                EXPECT_EQ(draw->CtlType, ODT_MENU);
                m_drawn.push_back(Drawn{draw->itemID, draw->itemState, draw->hwndItem, draw->rcItem,
                                        draw->itemData});
                HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
                FillRect(draw->hDC, &draw->rcItem, brush);
                DeleteObject(brush);
                *result = TRUE;
                return true;
            }
            return false;
        };
    }

    // The last state each item was drawn with, by data word.
    UINT LastState(ULONG_PTR data) {
        // An item that was never drawn keeps this value, which no exact state comparison in the
        // tests expects. Later entries overwrite earlier ones, so the last match wins.
        UINT state = 0xFFFFFFFF;
        for (const Drawn& entry : m_drawn) {
            state = entry.data == data ? entry.state : state;
        }
        return state;
    }

    std::vector<ULONG_PTR> m_measured;
    std::vector<Drawn> m_drawn;
};

TEST_F(OwnerDraw, PopupItemsAreMeasuredWithTheirDataAndDrawnWithTheirStates) {
    HWND owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    SetForegroundWindow(owner);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 10, "&Plain");
    AppendMenuA(popup, MF_STRING | MF_CHECKED, 11, "&Checked");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 12, "&Grayed");
    AppendMenuA(popup, MF_STRING, 13, "&Default");
    SetMenuDefaultItem(popup, 13, FALSE);
    MakeOwnerDrawn(popup);
    Pump();
    Log().clear();
    int paintsBeforeHover = 0;
    // The count is taken before the pointer moves, so the repaints caused by hovering are not in
    // it. Escape waits for the next idle message, when the newly selected item has been painted.
    Steps().push_back([&] {
        paintsBeforeHover = static_cast<int>(m_drawn.size());
        POINT at = ItemCentre(owner, popup, 0);
        Screen().MovePointer(at.x, at.y);
    });
    Steps().push_back([&] { Type({VK_ESCAPE}); });
    TrackPopupMenu(popup, TPM_LEFTBUTTON, 200, 200, 0, owner, nullptr);

    EXPECT_EQ(m_measured, (std::vector<ULONG_PTR>{100, 101, 102, 103}));
    ASSERT_GE(paintsBeforeHover, 8) << "each item drawn for the printed image and on screen";
    for (const Drawn& entry : m_drawn) {
        EXPECT_EQ(entry.menu, reinterpret_cast<HWND>(popup)) << "the menu in the window field";
        // Ids and data words run in step: data 102 belongs to id 10 + 102 - 100 = 12, and its top
        // is 20 * 2 = 40.
        EXPECT_EQ(entry.itemID, static_cast<UINT>(10 + entry.data - 100));
        EXPECT_EQ(entry.rect.right - entry.rect.left, 90);
        EXPECT_EQ(entry.rect.top, static_cast<LONG>(20 * (entry.data - 100)));
    }
    // Opened by the mouse, so accelerators are hidden; hovering selects.
    EXPECT_EQ(LastState(100), ODS_SELECTED | ODS_NOACCEL);
    EXPECT_EQ(LastState(101), ODS_CHECKED | ODS_NOACCEL);
    EXPECT_EQ(LastState(102), ODS_GRAYED | ODS_NOACCEL);
    EXPECT_EQ(LastState(103), ODS_DEFAULT | ODS_NOACCEL);
    DestroyMenu(popup);
}

TEST_F(OwnerDraw, MenuBarItemsAreOwnerDrawnTooAndTheOpenOneIsSelected) {
    MainMenu menu = BuildMainMenu();
    for (int i = 0; i < 2; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = kMenuItemInfoSize32;
        // The mask leaves out the id and submenu fields, so the items keep their popups while
        // their type and data change.
        info.fMask = MIIM_TYPE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW;
        info.dwItemData = static_cast<ULONG_PTR>(200 + i); // height 0: the bar's own
        SetMenuItemInfoA(menu.bar, static_cast<UINT>(i), TRUE, &info);
    }
    HWND window = MakeMainWindow(menu.bar);
    ASSERT_FALSE(m_drawn.empty()) << "the bar is drawn with the frame";
    RECT first{};
    ASSERT_TRUE(GetMenuItemRect(window, menu.bar, 0, &first));
    EXPECT_EQ(first.right - first.left, 90);
    EXPECT_EQ(first.bottom - first.top, GetSystemMetrics(SM_CYMENU));
    UINT openState = 0;
    // Queued before the first chord but run by the second, since the first opens no menu and so
    // gives no idle message. One Escape closes the popup, the next leaves the bar.
    Steps().push_back([&] {
        openState = LastState(200);
        Type({VK_ESCAPE, VK_ESCAPE});
    });
    m_drawn.clear();
    AltChord('Q'); // no mnemonic: the owner is asked, and opens "&File" with its answer
    Pump();
    EXPECT_EQ(Count(window, WM_MENUCHAR), 1);
    EXPECT_EQ(Count(window, WM_ENTERMENULOOP), 0) << "the owner's answer 0 opens nothing";
    Log().clear();

    // A copy is needed: the new handler passes other messages on to the old one, and calling
    // m_handler from inside it would call itself without end.
    auto answer = m_handler;
    m_handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (message == WM_MENUCHAR) {
            // The low word of the answer is the item's position, 0 for the first popup, and the
            // high word says to run it.
            EXPECT_EQ(HIWORD(wParam), 0) << "flags 0: the menu bar";
            *result = MAKELRESULT(0, MNC_EXECUTE);
            return true;
        }
        return answer(hwnd, message, wParam, lParam, result);
    };
    AltChord('Q');
    Pump();
    EXPECT_EQ(Count(window, WM_MENUCHAR), 1);
    EXPECT_EQ(Count(window, WM_ENTERMENULOOP), 1);
    EXPECT_EQ(openState & ODS_SELECTED, ODS_SELECTED);
    for (const Drawn& entry : m_drawn) {
        if (entry.data >= 200) {
            EXPECT_EQ(entry.menu, reinterpret_cast<HWND>(menu.bar));
            EXPECT_EQ(entry.itemID, static_cast<UINT>(reinterpret_cast<UINT_PTR>(
                                        entry.data == 200 ? menu.file : menu.help)));
        }
    }
    EXPECT_EQ(LastState(200) & ODS_SELECTED, 0u) << "drawn plain again once closed";
}

} // namespace

namespace {

TEST_F(OwnerDraw, TheBarItemUnderThePointerIsHotAndAnInactiveWindowsBarIsInactive) {
    MainMenu menu = BuildMainMenu();
    MakeOwnerDrawn(menu.bar);
    HWND window = MakeMainWindow(menu.bar);
    POINT help = ItemCentre(window, menu.bar, 1);
    Screen().MovePointer(help.x, help.y);
    Pump();
    EXPECT_EQ(LastState(101), ODS_HOTLIGHT | ODS_NOACCEL);
    EXPECT_EQ(LastState(100), ODS_NOACCEL);

    // Into the client area: the highlight goes within a few timer periods.
    Screen().MovePointer(help.x, help.y + 60);
    // The highlight is dropped from a timer, so messages must be pumped between sleeps; 200 rounds
    // of 10 ms bound the wait.
    for (int tries = 0; tries < 200 && LastState(101) != ODS_NOACCEL; ++tries) {
        Pump();
        Sleep(10);
    }
    EXPECT_EQ(LastState(101), ODS_NOACCEL);

    HWND other = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 100, 100, 100);
    SetForegroundWindow(other);
    Pump();
    EXPECT_EQ(LastState(100) & ODS_INACTIVE, ODS_INACTIVE);
    EXPECT_EQ(LastState(101) & ODS_INACTIVE, ODS_INACTIVE);
}

} // namespace
