#include "platform/shell/menu_entries.h"

#include "platform/menu/menu_api.h"
#include "platform/user/message_api.h"

#include <string>

namespace {

std::string TextAt(HMENU menu, int position) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, static_cast<int>(sizeof text),
                   MF_BYPOSITION);
    return text;
}

std::vector<SniMenuItem> EntriesOf(HMENU menu, HWND owner, int position, int depth) {
    int count = GetMenuItemCount(menu);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(TextAt(menu, i));
    }
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(position, 0));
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
        if (info.hSubMenu != nullptr && depth < 8) {
            entry.children = EntriesOf(info.hSubMenu, owner, i, depth + 1);
        } else {
            entry.commandId = info.wID;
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
