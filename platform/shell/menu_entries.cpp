/*
 * Takes a snapshot of a popup menu and its submenus as a tree of entries. For each menu the texts
 * are read first, then the owner updates the menu through synchronous messages, and only then are
 * the states read and submenus entered. The order matters, because the owner may change texts,
 * checks and even the number of items while it handles a message.
 */
#include "platform/shell/menu_entries.h"

#include "platform/menu/menu_api.h"
#include "platform/user/message_api.h"

#include <set>
#include <string>

namespace {

// Gives at most 255 characters. The buffer starts zeroed, so an item without text comes back as an
// empty string.
std::string TextAt(HMENU menu, int position) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, static_cast<int>(sizeof text),
                   MF_BYPOSITION);
    return text;
}

// Separators and submenus are left out because the check probing works by command id. The outputs
// are set only when the result is true.
bool IsPlainCommand(HMENU menu, int position, UINT& id, bool& checked) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) ||
        (info.fType & MFT_SEPARATOR) != 0 || info.hSubMenu != nullptr) {
        return false;
    }
    id = info.wID;
    checked = (info.fState & MFS_CHECKED) != 0;
    return true;
}

void SetCheck(HMENU menu, UINT id, bool checked) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool IsChecked(HMENU menu, UINT id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// The update pass, and which entries it sets the check of. Only the owner knows which entries
// carry a check mark, and an unchecked one looks like any other; so the pass runs twice, once
// with every unchecked command checked and once with them as they were. An entry whose mark
// the owner moved either time is checkable; the second pass leaves the owner's own states.
std::set<UINT> RunUpdatePass(HMENU menu, HWND owner, int position) {
    std::set<UINT> checkable;
    std::set<UINT> marked;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT id = 0;
        bool checked = false;
        if (!IsPlainCommand(menu, i, id, checked)) {
            continue;
        }
        // An entry already checked needs no probing: the mark itself shows that it can carry one.
        if (checked) {
            checkable.insert(id);
        } else {
            marked.insert(id);
        }
    }
    auto pass = [&] {
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(position, 0));
    };
    for (UINT id : marked) {
        SetCheck(menu, id, true);
    }
    // Three unchecked commands show the cases. One the owner clears is found after this pass. One
    // it sets looks untouched now but is found after the second pass, which starts with it
    // cleared. One it ignores stays checked here and unchecked there, so it is not checkable.
    pass();
    std::set<UINT> untouched;
    for (UINT id : marked) {
        if (!IsChecked(menu, id)) {
            checkable.insert(id);
        } else {
            untouched.insert(id);
        }
        // The probe mark must go before the second pass, or entries the owner ignores would be
        // left checked in its menu.
        SetCheck(menu, id, false);
    }
    pass();
    for (UINT id : untouched) {
        if (IsChecked(menu, id)) {
            checkable.insert(id);
        }
    }
    return checkable;
}

std::vector<SniMenuItem> EntriesOf(HMENU menu, HWND owner, int position, int depth) {
    int count = GetMenuItemCount(menu);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(TextAt(menu, i));
    }
    std::set<UINT> checkable = RunUpdatePass(menu, owner, position);
    // The early texts are matched by position, so they can stand in for an empty text only while
    // the item count is unchanged.
    bool sameShape = GetMenuItemCount(menu) == count;
    count = GetMenuItemCount(menu);
    std::vector<SniMenuItem> entries;
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) {
            continue;
        }
        SniMenuItem entry;
        if (info.fType & MFT_SEPARATOR) {
            entry.separator = true;
            entries.push_back(entry);
            continue;
        }
        std::string now = TextAt(menu, i);
        entry.text = now.empty() && sameShape ? texts[static_cast<std::size_t>(i)] : now;
        entry.enabled = (info.fState & MFS_GRAYED) == 0;
        entry.checked = (info.fState & MFS_CHECKED) != 0;
        entry.isDefault = (info.fState & MFS_DEFAULT) != 0;
        // The popup itself is depth 0. The limit ends the recursion even if a menu contains
        // itself; a submenu beyond it becomes an entry without children.
        if (info.hSubMenu != nullptr && depth < 8) {
            entry.children = EntriesOf(info.hSubMenu, owner, i, depth + 1);
        } else {
            entry.commandId = info.wID;
            entry.checkable = checkable.count(info.wID) != 0;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

std::vector<SniMenuItem> MenuEntriesOf(HMENU popup, HWND owner) {
    if (!IsMenu(popup)) {
        return {};
    }
    return EntriesOf(popup, owner, 0, 0);
}
