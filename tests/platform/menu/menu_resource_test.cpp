/*
 * Loads menu resources by number from the running program and checks what they hold and how they
 * behave. One test walks a bar's two popups and compares their item ids in order; the other tracks
 * a popup over an owner window, feeds it keys from an idle step and reads the command back from
 * the message log. Submenus belong to the loaded menu, so destroying the outermost handle frees
 * them too.
 */
#include "menu_test_support.h"

namespace {

class MenuResources : public MenuTest {};

std::vector<UINT> Ids(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // A separator gives 0 here, which is where the zeros in the expected lists come from.
        ids.push_back(GetMenuItemID(menu, i));
    }
    return ids;
}

TEST_F(MenuResources, TheMenuBar129LoadsWithItsTwoPopups) {
    HMENU bar = LoadMenuA(nullptr, MAKEINTRESOURCEA(129));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    char text[32] = {};
    GetMenuStringA(bar, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&File");
    EXPECT_EQ(Ids(GetSubMenu(bar, 0)), (std::vector<UINT>{131, 132, 0, 3, 4, 0, 32778}));
    EXPECT_EQ(Ids(GetSubMenu(bar, 1)), (std::vector<UINT>{57664}));
    MENUITEMINFOA info{};
    info.cbSize = kMenuItemInfoSize32;
    info.fMask = 0x37;
    ASSERT_TRUE(GetMenuItemInfoA(bar, 1, TRUE, &info));
    EXPECT_EQ(info.hSubMenu, GetSubMenu(bar, 1));
    EXPECT_EQ(info.wID, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.hSubMenu)));
    DestroyMenu(bar);
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(4242)), nullptr);
}

TEST_F(MenuResources, TheTrayPopup149RunsItsChosenCommandOnTheOwner) {
    HWND owner = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 200, 150);
    HMENU loaded = LoadMenuA(nullptr, MAKEINTRESOURCEA(149));
    ASSERT_NE(loaded, nullptr);
    HMENU popup = GetSubMenu(loaded, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemID(popup, 0), 32779u);
    SetMenuDefaultItem(popup, 0, TRUE);
    SetForegroundWindow(owner);
    Pump();
    Log().clear();
    // Nothing is selected at first: Down picks item 0 and Return runs it.
    Steps().push_back([&] { Type({VK_DOWN, VK_RETURN}); });
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, 500, 300, 0, owner, nullptr));
    PostMessageA(owner, WM_NULL, 0, 0);
    Pump();
    EXPECT_EQ(Commands(owner), (std::vector<WPARAM>{32779}));
    DestroyMenu(loaded);
}

} // namespace
