#pragma once

#include "platform/base/win_types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A menu as its resource describes it: a tree of items with their MFT_ type and MFS_ state
// bits (menu_flags.h), for the code that builds menus from resources.
struct MenuItemTemplate {
    UINT type = 0;  // MFT_ bits: separator, breaks, radio check, right-justified
    UINT state = 0; // MFS_ bits: grayed, checked, default item
    UINT id = 0;    // command id; 0 for separators and, in plain menus, for popups
    std::string text;
    bool popup = false;
    std::vector<MenuItemTemplate> items; // a popup's items

    bool IsSeparator() const;
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
};

// Reads a menu resource (layout "VMN1"); nullopt when the bytes are not a whole, valid one.
// Popups nest at most 16 deep.
std::optional<MenuTemplate> ParseMenuTemplate(const void* data, std::size_t size);
std::vector<BYTE> SerializeMenuTemplate(const MenuTemplate& menu);
// The position of the first item with the default state in a list of items, or -1.
int FindDefaultMenuItem(const std::vector<MenuItemTemplate>& items);
