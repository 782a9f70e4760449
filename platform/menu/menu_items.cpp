/*
 * Creates, removes, reads and changes the items stored in menus. New items are built by
 * ItemFromFlags and placed by Insert; calls that name an existing item mostly go through
 * ChangeItem, which finds it with FindItem and runs a callback on it in the menu that holds it.
 * That menu may differ from the one passed in, so a command can be reached through the menu above
 * it. MENUITEMINFOA records are carried across by ReadItem and WriteItem under control of their
 * mask. No repaint is requested here: after changing a bar, the caller uses DrawMenuBar.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/menu/menu_object.h"

#include <algorithm>
#include <cstring>

namespace {

// Splits the single flag word of AppendMenuA and InsertMenuA into the separate type and state an
// item keeps. The masks drop everything else, such as MF_POPUP, which shows only as a submenu
// handle.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
    MenuItem entry;
    entry.type = flags & (MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW |
                          MFT_RADIOCHECK | MFT_SEPARATOR | MFT_RIGHTJUSTIFY);
    entry.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    if (flags & MF_POPUP) {
        entry.submenu = reinterpret_cast<HMENU>(idOrPopup);
        // The id of a popup item is its submenu handle cut to 32 bits, so that the item can be
        // looked up where a command id is expected.
        entry.id = static_cast<UINT>(idOrPopup);
    } else {
        entry.id = static_cast<UINT>(idOrPopup);
    }
    // The same pointer argument has three meanings, so the order decides: owner-draw wins over
    // bitmap, and both over text. Text is copied; item data and bitmap are kept as the bare value
    // passed in.
    if (flags & MF_OWNERDRAW) {
        entry.data = reinterpret_cast<ULONG_PTR>(item);
    } else if (flags & MF_BITMAP) {
        entry.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(item));
    } else if (!(flags & MF_SEPARATOR) && item != nullptr) {
        entry.text = item;
    }
    return entry;
}

// A submenu handle is checked before the menu is touched, so a bad one adds nothing. A negative
// position, or one past the end, appends: in a menu of three items, -1, 3 and 7 all put the entry
// last.
BOOL Insert(HMENU menu, int position, const MenuItem& entry) {
    if (entry.submenu != nullptr && !IsMenu(entry.submenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    bool ok = WithMenu(menu, [&](MenuObject& object) {
        auto at = position < 0 || position > static_cast<int>(object.items.size())
                      ? object.items.end()
                      : object.items.begin() + position;
        object.items.insert(at, entry);
    });
    if (!ok) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    }
    return ok;
}

// Applies `change` to the item; false (and the last error) when there is none.
bool ChangeItem(HMENU menu, UINT item, UINT flags, const std::function<void(MenuItem&)>& change) {
    // Receives the menu that really holds the item, which the change must then be applied to.
    HMENU owner = nullptr;
    int position = FindItem(menu, item, flags, &owner);
    if (position < 0) {
        // Tells the two failures apart: a valid menu without such an item, or no menu at all.
        SetLastError(IsMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    return WithMenu(owner, [&](MenuObject& object) {
        // Finding the item and opening its menu are separate steps, so the index is checked again
        // in case the menu has shrunk in between.
        if (position < static_cast<int>(object.items.size())) {
            change(object.items[position]);
        }
    });
}

// Shared by RemoveMenu and DeleteMenu, which differ only in what happens to the submenu.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
    HMENU owner = nullptr;
    int index = FindItem(menu, position, flags, &owner);
    if (index < 0) {
        SetLastError(IsMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    HMENU submenu = nullptr;
    WithMenu(owner, [&](MenuObject& object) {
        if (index < static_cast<int>(object.items.size())) {
            // Must be read before the erase, which destroys the entry that holds it.
            submenu = object.items[index].submenu;
            object.items.erase(object.items.begin() + index);
            // Items after the removed one move down, so a selection at or behind it would point at
            // the wrong item. It is cleared, not shifted: removing item 1 while 3 is selected
            // leaves none selected, while a selection of 0 stays.
            if (object.selected >= index) {
                object.selected = -1;
            }
        }
    });
    // Done after WithMenu has returned, so that destroying one menu does not run inside the access
    // to another.
    if (destroySubmenu && submenu != nullptr) {
        DestroyMenu(submenu);
    }
    return TRUE;
}

// With "Open" and cch = 3, the buffer receives "Op" and a NUL, and cch becomes 2; with a null
// buffer cch becomes 4. The test for cch = 0 also keeps the unsigned cch - 1 below from wrapping
// round.
void CopyText(const std::string& text, MENUITEMINFOA* info) {
    if (info->dwTypeData == nullptr || info->cch == 0) {
        info->cch = static_cast<UINT>(text.size());
        return;
    }
    std::size_t count = std::min<std::size_t>(text.size(), info->cch - 1);
    std::memcpy(info->dwTypeData, text.data(), count);
    info->dwTypeData[count] = '\0';
    info->cch = static_cast<UINT>(count);
}

bool ValidSize(UINT size) {
    return size == sizeof(MENUITEMINFOA) || size == kMenuItemInfoSize32;
}

// Fills only the fields the mask asks for and leaves the others as the caller set them.
void ReadItem(const MenuItem& entry, MENUITEMINFOA* info) {
    UINT mask = info->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) {
        info->fType = entry.type;
    }
    if (mask & MIIM_STATE) {
        info->fState = entry.state;
    }
    if (mask & MIIM_ID) {
        info->wID = entry.id;
    }
    if (mask & MIIM_SUBMENU) {
        info->hSubMenu = entry.submenu;
    }
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = entry.checkedBitmap;
        info->hbmpUnchecked = entry.uncheckedBitmap;
    }
    if (mask & MIIM_DATA) {
        info->dwItemData = entry.data;
    }
    bool stringItem = !(entry.type & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR));
    // Asked for by type, an item without text reports length 0, and a bitmap item returns its
    // handle in the text pointer. MIIM_STRING alone takes the other branch and copies whatever
    // text is stored.
    if ((mask & MIIM_TYPE) && !stringItem) {
        info->cch = 0;
        if (entry.type & MFT_BITMAP) {
            info->dwTypeData = reinterpret_cast<LPSTR>(entry.bitmap);
        }
    } else if (mask & (MIIM_TYPE | MIIM_STRING)) {
        CopyText(entry.text, info);
    }
}

// The type is replaced whole, not merged, and decides how dwTypeData is read: as a bitmap handle,
// as text, or not at all. Kinds that show no text lose the old one, so it cannot come back through
// GetMenuStringA.
void WriteType(MenuItem& entry, const MENUITEMINFOA& info) {
    entry.type = info.fType;
    if (info.fType & MFT_OWNERDRAW) {
        entry.text.clear(); // an owner-drawn item's data word is the owner's, its text is gone
    } else if (info.fType & MFT_BITMAP) {
        entry.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        entry.text.clear();
    } else if (info.fType & MFT_SEPARATOR) {
        entry.text.clear();
    } else {
        entry.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    }
}

void WriteItem(MenuItem& entry, const MENUITEMINFOA& info) {
    UINT mask = info.fMask;
    // MIIM_TYPE covers both type and content, so when it is set MIIM_FTYPE and MIIM_STRING are
    // passed over.
    if (mask & MIIM_TYPE) {
        WriteType(entry, info);
    } else if (mask & MIIM_FTYPE) {
        entry.type = info.fType;
    }
    // Without this test, MIIM_STRING combined with MIIM_TYPE would read a bitmap handle as a
    // string.
    if ((mask & MIIM_STRING) && !(mask & MIIM_TYPE)) {
        entry.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    }
    if (mask & MIIM_STATE) {
        // Overwrites all state bits; a caller that wants to change one has to read the state
        // first. CheckMenuItem and EnableMenuItem keep the others.
        entry.state = info.fState;
    }
    if (mask & MIIM_ID) {
        entry.id = info.wID;
    }
    if (mask & MIIM_SUBMENU) {
        entry.submenu = info.hSubMenu;
    }
    if (mask & MIIM_CHECKMARKS) {
        entry.checkedBitmap = info.hbmpChecked;
        entry.uncheckedBitmap = info.hbmpUnchecked;
    }
    if (mask & MIIM_DATA) {
        entry.data = info.dwItemData;
    }
}

} // namespace

// An empty menu gives 0, a bad handle -1.
int GetMenuItemCount(HMENU menu) {
    int count = -1;
    if (!WithMenu(menu,
                  [&](MenuObject& object) { count = static_cast<int>(object.items.size()); })) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    }
    return count;
}

// Null can mean a bad menu, a position out of range or an item that opens nothing; the result
// alone does not tell which.
HMENU GetSubMenu(HMENU menu, int position) {
    HMENU submenu = nullptr;
    WithMenu(menu, [&](MenuObject& object) {
        if (position >= 0 && position < static_cast<int>(object.items.size())) {
            submenu = object.items[position].submenu;
        }
    });
    return submenu;
}

// Items that open a submenu give -1 like missing ones, although they carry an id internally.
UINT GetMenuItemID(HMENU menu, int position) {
    UINT id = static_cast<UINT>(-1);
    WithMenu(menu, [&](MenuObject& object) {
        if (position >= 0 && position < static_cast<int>(object.items.size()) &&
            object.items[position].submenu == nullptr) {
            id = object.items[position].id;
        }
    });
    return id;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
    return Insert(menu, -1, ItemFromFlags(flags, idOrPopup, item));
}

// By command, the new item goes in front of the one found, in whichever menu holds it, hence the
// separate target. A position of -1 names no item and appends.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
    int index = -1;
    HMENU target = menu;
    if (flags & MF_BYPOSITION) {
        index = static_cast<int>(position);
    } else if (position != static_cast<UINT>(-1)) {
        index = FindItem(menu, position, MF_BYCOMMAND, &target);
        if (index < 0) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    }
    // MF_BYPOSITION says how to find the place and is no property of the item.
    return Insert(target, index, ItemFromFlags(flags & ~MF_BYPOSITION, idOrPopup, item));
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return TakeOut(menu, position, flags, false);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return TakeOut(menu, position, flags, true);
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    if (info == nullptr || !ValidSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Filled in a copy, so that the caller's record is unchanged when the item is not found. Text
    // goes straight into the caller's buffer, as the copy holds the same pointer.
    MENUITEMINFOA copy = *info;
    bool ok = ChangeItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND,
                         [&](MenuItem& entry) { ReadItem(entry, &copy); });
    if (ok) {
        *info = copy;
    }
    return ok;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    if (info == nullptr || !ValidSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Checked before any field is written, so a bad submenu leaves the item as it was. A null
    // handle is allowed and detaches the submenu.
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu != nullptr && !IsMenu(info->hSubMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return ChangeItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND,
                      [&](MenuItem& entry) { WriteItem(entry, *info); });
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    std::string text;
    if (!ChangeItem(menu, item, flags, [&](MenuItem& entry) { text = entry.text; })) {
        return 0;
    }
    // Without a buffer the full length is returned, so the caller can allocate that plus one for
    // the NUL.
    if (buffer == nullptr || size <= 0) {
        return static_cast<int>(text.size());
    }
    // Leaves room for the NUL: "Save" with a size of 3 gives "Sa" and returns 2.
    int count = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    UINT state = static_cast<UINT>(-1);
    ChangeItem(menu, item, flags, [&](MenuItem& entry) {
        state = entry.state | (entry.type & ~MFT_STRING);
        // For an item with a submenu only the low eight bits are kept beside MF_POPUP. A missing
        // item leaves the -1 set above.
        if (entry.submenu != nullptr) {
            state = MF_POPUP | (state & 0xFF);
        }
    });
    return state;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    DWORD previous = static_cast<DWORD>(-1);
    ChangeItem(menu, item, flags, [&](MenuItem& entry) {
        // Read before the state is overwritten on the next line. Only the MF_CHECKED bit is taken
        // from flags, so leaving it out unchecks the item.
        previous = entry.state & MF_CHECKED;
        entry.state = (entry.state & ~MF_CHECKED) | (flags & MF_CHECKED);
    });
    return previous;
}

// Checks one item of a range and unchecks the rest: with 10, 12 and 11, item 11 ends up checked,
// 10 and 12 not. Gaps in the range are skipped, and the result is TRUE if at least one item was
// there.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool any = false;
    for (UINT item = first; item <= last; ++item) {
        any |= ChangeItem(menu, item, flags, [&](MenuItem& entry) {
            entry.type |= MFT_RADIOCHECK;
            entry.state =
                item == check ? (entry.state | MFS_CHECKED) : (entry.state & ~MFS_CHECKED);
        });
        // Stops before the increment: if last is the largest UINT, item would wrap to 0 and the
        // loop condition would always hold.
        if (item == last) {
            break;
        }
    }
    return any;
}

// The result is the old state, not success: 0 means the item was enabled before, and -1 that there
// is none. Flags without either bit enable the item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    int previous = -1;
    ChangeItem(menu, item, flags, [&](MenuItem& entry) {
        previous = static_cast<int>(entry.state & (MF_GRAYED | MF_DISABLED));
        entry.state =
            (entry.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    });
    return previous;
}

// Visits every item, not just the match, so the previous default loses its mark in the same pass.
// Only this menu is searched, not its submenus, and a separator is never accepted. If nothing
// matches, the old default is still cleared and the result is FALSE, except for -1, where clearing
// is the request.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    bool found = false;
    bool known = WithMenu(menu, [&](MenuObject& object) {
        for (std::size_t i = 0; i < object.items.size(); ++i) {
            MenuItem& entry = object.items[i];
            bool match = item != static_cast<UINT>(-1) &&
                         (byPosition ? i == item : entry.CommandKey() == item) &&
                         !entry.IsSeparator();
            found |= match;
            entry.state = match ? (entry.state | MFS_DEFAULT) : (entry.state & ~MFS_DEFAULT);
        }
    });
    if (!known) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return item == static_cast<UINT>(-1) || found;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
    UINT result = static_cast<UINT>(-1);
    WithMenu(menu, [&](MenuObject& object) {
        for (std::size_t i = 0; i < object.items.size(); ++i) {
            if (object.items[i].state & MFS_DEFAULT) {
                result = byPosition ? static_cast<UINT>(i) : object.items[i].CommandKey();
                // Leaves only the callback; the first default found is the answer, and -1 stands
                // if there is none.
                return;
            }
        }
    });
    return result;
}
