/*
 * Keeps one popup menu per window in a mutex-guarded table, built the first time a window's menu
 * is asked for and destroyed after the window is gone or when the caller reverts. Vanished windows
 * are noticed on the next GetSystemMenu call. Preparing a menu does not touch the table: it greys
 * or enables items from the window's state at that moment, so it has to run again before each
 * opening.
 */
#include "platform/menu/menu_object.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <map>
#include <mutex>

namespace {

struct SystemMenus {
    std::mutex lock;
    std::map<HWND, HMENU> menus;
};

SystemMenus& Menus() {
    static SystemMenus menus;
    return menus;
}

HMENU BuildSystemMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

// Copies of windows that are gone are dropped whenever the table is used.
void PruneLocked(SystemMenus& table, std::vector<HMENU>& dead) {
    for (auto it = table.menus.begin(); it != table.menus.end();) {
        if (!IsWindow(it->first)) {
            dead.push_back(it->second);
            it = table.menus.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

// Reverting drops the stored copy and returns null; the next plain call builds a fresh menu,
// without whatever the program had changed in the old one.
HMENU GetSystemMenu(HWND window, BOOL revert) {
    if (!IsWindow(window)) {
        return nullptr;
    }
    auto& table = Menus();
    std::vector<HMENU> dead;
    HMENU result = nullptr;
    {
        std::lock_guard guard(table.lock);
        PruneLocked(table, dead);
        auto it = table.menus.find(window);
        if (revert) {
            if (it != table.menus.end()) {
                dead.push_back(it->second);
                table.menus.erase(it);
            }
        } else if (it != table.menus.end()) {
            result = it->second;
        }
    }
    // Dropped handles are collected under the lock and destroyed after its release, so DestroyMenu
    // does not run with the table locked.
    for (HMENU menu : dead) {
        DestroyMenu(menu);
    }
    if (revert || result != nullptr) {
        return result;
    }
    result = BuildSystemMenu();
    std::lock_guard guard(table.lock);
    table.menus.emplace(window, result);
    return result;
}

// Before the system menu opens, its standard items follow the window's state.
void PrepareSystemMenu(HWND window, HMENU menu) {
    LONG_PTR style = GetWindowLongA(window, GWL_STYLE);
    bool iconic = IsIconic(window) != FALSE;
    auto enable = [&](UINT command, bool on) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    // A minimized window gets Restore enabled and Move and Minimize greyed.
    enable(SC_RESTORE, iconic || IsZoomed(window));
    enable(SC_MOVE, !iconic);
    enable(SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX) != 0);
    enable(SC_CLOSE, true);
}
