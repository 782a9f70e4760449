#pragma once

// Builds a menu from the tree a menu template describes. Written over any item type with the
// template's fields (type, state, id, text, popup, items) so that menus can be made from
// templates and from tables in code alike.

#include "platform/menu/menu_api.h"

#include <vector>

template <typename Item> bool AppendMenuItems(HMENU menu, const std::vector<Item>& items) {
    for (const Item& item : items) {
        UINT flags = (item.type & ~MFT_OWNERDRAW) | (item.state & (MFS_GRAYED | MFS_CHECKED));
        if (item.popup) {
            HMENU submenu = CreatePopupMenu();
            if (!AppendMenuItems(submenu, item.items) ||
                !AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                             item.text.c_str())) {
                DestroyMenu(submenu);
                return false;
            }
        } else if (!AppendMenuA(menu, flags, item.id,
                                (item.type & MFT_SEPARATOR) ? nullptr : item.text.c_str())) {
            return false;
        }
        if (item.state & MFS_DEFAULT) {
            SetMenuDefaultItem(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), TRUE);
        }
    }
    return true;
}

template <typename Item> HMENU BuildMenu(const std::vector<Item>& items) {
    HMENU menu = CreateMenu();
    if (!AppendMenuItems(menu, items)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}
