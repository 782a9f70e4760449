#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/menu/menu_object.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Handles stay below 2^31 so that a submenu handle, cut to a 32-bit command id, still finds
// its item.
struct MenuTable {
    std::mutex lock;
    std::map<UINT_PTR, std::unique_ptr<MenuObject>> menus;
    UINT_PTR next = 0x4000;
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

MenuObject* FindLocked(MenuTable& table, HMENU menu) {
    auto it = table.menus.find(reinterpret_cast<UINT_PTR>(menu));
    return it == table.menus.end() ? nullptr : it->second.get();
}

// Every program that uses menus reaches this file, so the frame learns about menus as soon
// as the library is linked in.
const bool g_hooksInstalled = (InstallFrameMenuHooks(), true);

} // namespace

HMENU NewMenu(bool popup) {
    (void)g_hooksInstalled;
    auto& table = Table();
    std::lock_guard guard(table.lock);
    UINT_PTR value = table.next;
    table.next += 4;
    auto object = std::make_unique<MenuObject>();
    object->popup = popup;
    table.menus.emplace(value, std::move(object));
    return reinterpret_cast<HMENU>(value);
}

bool WithMenu(HMENU menu, const std::function<void(MenuObject&)>& use) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    MenuObject* object = FindLocked(table, menu);
    if (object == nullptr) {
        return false;
    }
    use(*object);
    return true;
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
    std::vector<HMENU> submenus;
    std::unique_ptr<MenuObject> object;
    {
        auto& table = Table();
        std::lock_guard guard(table.lock);
        auto it = table.menus.find(reinterpret_cast<UINT_PTR>(menu));
        if (it == table.menus.end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        object = std::move(it->second);
        table.menus.erase(it);
    }
    for (const MenuItem& item : object->items) {
        if (item.submenu != nullptr) {
            DestroyMenu(item.submenu);
        }
    }
    return TRUE;
}
