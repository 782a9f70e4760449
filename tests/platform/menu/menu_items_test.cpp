/*
 * Calls the menu functions directly, without opening a menu, to check how items are stored, found,
 * changed and destroyed. Most tests build a menu, change it through one call and read the result
 * back through another, by position or by command. The last test builds a menu from a nested
 * template instead. Menus are destroyed from the top, which takes the attached submenus with them.
 */
#include "menu_test_support.h"
#include "platform/menu/menu_builder.h"

#include <cstring>

namespace {

class MenuItems : public MenuTest {};

TEST_F(MenuItems, TheRecordWithMask37AndNoBufferGivesTheItemAndOnlyTheTextLength) {
    MainMenu menu = BuildMainMenu();
    CheckMenuItem(menu.file, 131, MF_BYCOMMAND | MF_CHECKED);
    // Both record sizes must be accepted and give the same answers; a size of 40 is refused
    // further down.
    for (UINT size : {kMenuItemInfoSize32, static_cast<UINT>(sizeof(MENUITEMINFOA))}) {
        MENUITEMINFOA info{};
        info.cbSize = size;
        info.fMask = 0x37;
        ASSERT_TRUE(GetMenuItemInfoA(menu.file, 0, TRUE, &info));
        EXPECT_EQ(info.wID, 131u);
        EXPECT_EQ(info.fState, MFS_CHECKED);
        EXPECT_EQ(info.fType, MFT_STRING);
        EXPECT_EQ(info.dwTypeData, nullptr);
        // Without a buffer the length is still reported, and it counts the ampersand: 6 for this
        // label.
        EXPECT_EQ(info.cch, std::strlen("&Start"));
    }
    MENUITEMINFOA info{};
    info.cbSize = 40;
    info.fMask = MIIM_ID;
    EXPECT_FALSE(GetMenuItemInfoA(menu.file, 0, TRUE, &info));
    DestroyMenu(menu.bar);
}

TEST_F(MenuItems, TextIsCutToTheBufferAndAPopupItemAnswersToItsSubmenuHandle) {
    MainMenu menu = BuildMainMenu();
    char text[4] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE | MIIM_SUBMENU;
    info.dwTypeData = text;
    // Four bytes hold three characters and the terminating zero, so the label is cut to "&Fi" and
    // cch comes back as 3, the number copied.
    info.cch = sizeof(text);
    // A popup item is looked up by its submenu handle in place of a command, cut down to the width
    // of a UINT.
    auto fileKey = static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu.file));
    ASSERT_TRUE(GetMenuItemInfoA(menu.bar, fileKey, FALSE, &info));
    EXPECT_STREQ(text, "&Fi");
    EXPECT_EQ(info.cch, 3u);
    EXPECT_EQ(info.hSubMenu, menu.file);
    // By command the search goes into submenus.
    EXPECT_EQ(CheckMenuItem(menu.bar, 57664, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(GetMenuState(menu.help, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    // An unknown command gives -1, which keeps it apart from 0, the answer for an item that was
    // unchecked.
    EXPECT_EQ(CheckMenuItem(menu.bar, 999, MF_BYCOMMAND), static_cast<DWORD>(-1));
    DestroyMenu(menu.bar);
}

TEST_F(MenuItems, MakingAnItemOwnerDrawnDropsItsTextAndKeepsTheDataWord) {
    MainMenu menu = BuildMainMenu();
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = kMenuItemInfoSize32;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = 255;
    ASSERT_TRUE(GetMenuItemInfoA(menu.file, 1, TRUE, &info));
    // The record just read is written back with the same mask, so the ID and submenu stay as they
    // were and only the type changes.
    info.fType |= MFT_OWNERDRAW;
    ASSERT_TRUE(SetMenuItemInfoA(menu.file, 1, TRUE, &info));
    // A fresh record with only MIIM_DATA in its mask, so that setting the data word leaves the
    // type alone.
    MENUITEMINFOA data{};
    data.cbSize = kMenuItemInfoSize32;
    data.fMask = MIIM_DATA;
    data.dwItemData = 0x00500014;
    ASSERT_TRUE(SetMenuItemInfoA(menu.file, 1, TRUE, &data));

    MENUITEMINFOA read{};
    read.cbSize = kMenuItemInfoSize32;
    read.fMask = 0x37;
    // Looking the item up by 132 also shows that its ID outlived the change of type.
    ASSERT_TRUE(GetMenuItemInfoA(menu.file, 132, FALSE, &read));
    EXPECT_EQ(read.fType, MFT_OWNERDRAW);
    EXPECT_EQ(read.dwItemData, 0x00500014u);
    EXPECT_EQ(read.cch, 0u);
    EXPECT_EQ(GetMenuStringA(menu.file, 1, text, sizeof(text), MF_BYPOSITION), 0);
    DestroyMenu(menu.bar);
}

TEST_F(MenuItems, EnableCheckAndDefaultReportAndReplaceTheirState) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&One");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "&Two");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The result is the state before the call: the item was appended grayed, so MF_GRAYED comes
    // back although it is now enabled.
    EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    // Position 1 is the same "&Two" item, enabled by the line above, so the earlier state is now
    // 0.
    EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED), 0);
    EXPECT_EQ(EnableMenuItem(menu, 7, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(menu, 1, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 1, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));

    EXPECT_TRUE(SetMenuDefaultItem(menu, 0, TRUE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 1u);
    // Here 2 is a command, the item at position 1; two lines down the same number is a position,
    // that of the separator.
    EXPECT_TRUE(SetMenuDefaultItem(menu, 2, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 1u) << "only one item is the default";
    EXPECT_FALSE(SetMenuDefaultItem(menu, 2, TRUE)) << "a separator cannot be the default";
    // An item number of -1 clears the default, and the query then answers -1 for none.
    EXPECT_TRUE(SetMenuDefaultItem(menu, static_cast<UINT>(-1), TRUE));
    EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), static_cast<UINT>(-1));
    DestroyMenu(menu);
}

TEST_F(MenuItems, DestroyingAMenuDestroysItsSubmenusButRemovingAnItemDoesNot) {
    MainMenu menu = BuildMainMenu();
    EXPECT_EQ(GetMenuItemCount(menu.bar), 2);
    EXPECT_EQ(GetSubMenu(menu.bar, 0), menu.file);
    // RemoveMenu only detaches the submenu, so its handle stays valid and can be inserted again.
    // While detached it is out of reach of DestroyMenu on the bar.
    EXPECT_TRUE(RemoveMenu(menu.bar, 1, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(menu.help));
    EXPECT_TRUE(InsertMenuA(menu.bar, 0, MF_BYPOSITION | MF_POPUP,
                            reinterpret_cast<UINT_PTR>(menu.help), "&Help"));
    // Inserting at position 0 moves the File popup to position 1. Both hang from the bar again, so
    // destroying the bar ends all three handles.
    EXPECT_EQ(GetSubMenu(menu.bar, 0), menu.help);
    EXPECT_TRUE(DeleteMenu(menu.file, 32778, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(menu.file), 6);
    EXPECT_TRUE(DestroyMenu(menu.bar));
    EXPECT_FALSE(IsMenu(menu.bar));
    EXPECT_FALSE(IsMenu(menu.file));
    EXPECT_FALSE(IsMenu(menu.help));
    EXPECT_FALSE(DestroyMenu(menu.bar));
    EXPECT_EQ(GetMenuItemCount(menu.bar), -1);
}

TEST_F(MenuItems, TheSystemMenuIsTheWindowsOwnCopyAndKeepsAppendedItems) {
    HWND window = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 200, 100);
    HMENU system = GetSystemMenu(window, FALSE);
    ASSERT_NE(system, nullptr);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(system); ++i) {
        ids.push_back(GetMenuItemID(system, i));
    }
    // The 0 in the list is the separator, which has no command of its own.
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_MINIMIZE, 0, SC_CLOSE}));
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, 16, "&About Veltrane...");
    EXPECT_EQ(GetSystemMenu(window, FALSE), system);
    // Five original items and two appended ones make 7, while a second window's menu still has 5.
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(window, FALSE)), 7);
    HWND other = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 200, 100);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(other, FALSE)), 5);
    // Passing TRUE discards the window's copy and returns null. The old handle is dead from here
    // on, and the next call with FALSE makes a new copy with the original five items.
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(system));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(window, FALSE)), 5);
}

} // namespace

namespace {

// The fields a menu template gives each item.
struct TemplateItem {
    // BuildMenu accepts this type although it is declared only here, so it must be generic over
    // the item type. The order of the fields matters too, as the tree below is written as nested
    // initializer lists.
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    std::string text;
    bool popup = false;
    // A vector of the enclosing struct is allowed here since C++17, even though the type is not
    // yet complete.
    std::vector<TemplateItem> items;
};

TEST_F(MenuItems, AMenuBuiltFromATemplateKeepsItsTreeStatesAndDefaultItem) {
    std::vector<TemplateItem> tree = {
        {0,
         0,
         0,
         "Popup",
         true,
         {{0, MFS_DEFAULT, 32779, "&Open", false, {}},
          {MFT_SEPARATOR, 0, 0, "", false, {}},
          {0, MFS_CHECKED, 131, "&Start", false, {}},
          {MFT_RADIOCHECK, MFS_GRAYED, 132, "S&top", false, {}}}},
    };
    HMENU menu = BuildMenu(tree);
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    // MFS_DEFAULT on "&Open" makes it the default item, reported here by its position, 0.
    EXPECT_EQ(GetMenuDefaultItem(popup, TRUE, 0), 0u);
    // The separator is addressed by position because its ID is 0.
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(popup, 131, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoA(popup, 132, FALSE, &info));
    EXPECT_EQ(info.fType, MFT_RADIOCHECK);
    EXPECT_EQ(info.fState, MFS_GRAYED);
    // "S&top" has five characters with the ampersand; no buffer was passed, so only the length is
    // returned.
    EXPECT_EQ(info.cch, 5u);
    DestroyMenu(menu);
}

} // namespace
