#pragma once

// The menu records behind the handles. Only the menu library sees them.

#include "platform/menu/menu_api.h"

#include <functional>
#include <string>
#include <vector>

struct MenuItem {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = nullptr;
    std::string text;
    HBITMAP bitmap = nullptr; // MFT_BITMAP
    ULONG_PTR data = 0;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    RECT rect{}; // popup: client coordinates of its window; bar: window coordinates
    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsGrayed() const { return (state & MFS_GRAYED) != 0; }
    bool IsOwnerDrawn() const { return (type & MFT_OWNERDRAW) != 0; }
    // The number an item answers to when looked up by command.
    UINT CommandKey() const {
        return submenu ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(submenu)) : id;
    }
};

struct MenuObject {
    bool popup = false;
    std::vector<MenuItem> items;
    // While shown: its window, the window that owns the tracking, the highlighted item.
    HWND window = nullptr;
    HWND owner = nullptr;
    int selected = -1;
    bool systemMenu = false;
    bool hideAccelerators = true;
    // A menu bar: the window whose frame it sits in and the hot (hovered) item.
    HWND barWindow = nullptr;
    RECT barRect{}; // window coordinates, as last painted
    int hot = -1;
};

// Runs `use` on the menu's record under the table's lock; false when it is no menu. `use`
// must not send messages or call back into the table.
bool WithMenu(HMENU menu, const std::function<void(MenuObject&)>& use);
// A copy of the record, for work that sends messages.
bool SnapshotMenu(HMENU menu, MenuObject& out);
// Null when the table is full.
HMENU NewMenu(bool popup);

// The position of an item given by position or by command in this menu; by command the
// search goes into submenus, and `found` tells in which menu the item is.
int FindItem(HMENU menu, UINT item, UINT flags, HMENU* found);

// Registers the menu bar and system menu with the frame the windowing layer draws.
void InstallFrameMenuHooks();
