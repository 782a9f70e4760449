#include "platform/base/error_codes.h"
#include "platform/base/handle_table.h"
#include "platform/base/last_error.h"
#include "platform/menu/menu_object.h"

#include <memory>

namespace {

// A menu's record is only ever reached under the table's lock (WithMenu), so the lock guards
// its fields as well. Handles stay below 2^31 so that a submenu handle, cut to a 32-bit
// command id, still finds its item.
using MenuTable = HandleTable<HMENU, MenuObject>;

MenuTable& Table() {
    static MenuTable table(HandleKind::Menu);
    return table;
}

// Every program that uses menus reaches this file, so the frame learns about menus as soon
// as the library is linked in.
const bool g_hooksInstalled = (InstallFrameMenuHooks(), true);

} // namespace

HMENU NewMenu(bool popup) {
    (void)g_hooksInstalled;
    auto object = std::make_shared<MenuObject>();
    object->popup = popup;
    return Table().Insert(std::move(object));
}

bool WithMenu(HMENU menu, const std::function<void(MenuObject&)>& use) {
    return Table().With(menu, use);
}

bool SnapshotMenu(HMENU menu, MenuObject& out) {
    return WithMenu(menu, [&](MenuObject& object) { out = object; });
}

int FindItem(HMENU menu, UINT item, UINT flags, HMENU* found) {
    MenuObject object;
    if (!SnapshotMenu(menu, object)) {
        return -1;
    }
    if (flags & MF_BYPOSITION) {
        if (found != nullptr) {
            *found = menu;
        }
        return item < object.items.size() ? static_cast<int>(item) : -1;
    }
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        if (object.items[i].CommandKey() == item && !object.items[i].IsSeparator()) {
            if (found != nullptr) {
                *found = menu;
            }
            return static_cast<int>(i);
        }
    }
    for (const MenuItem& entry : object.items) {
        if (entry.submenu != nullptr) {
            int position = FindItem(entry.submenu, item, flags, found);
            if (position >= 0) {
                return position;
            }
        }
    }
    return -1;
}

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL IsMenu(HMENU menu) {
    return WithMenu(menu, [](MenuObject&) {});
}

BOOL DestroyMenu(HMENU menu) {
    std::shared_ptr<MenuObject> object = Table().Remove(menu);
    if (!object) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    for (const MenuItem& item : object->items) {
        if (item.submenu != nullptr) {
            DestroyMenu(item.submenu);
        }
    }
    return TRUE;
}
