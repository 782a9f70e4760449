#pragma once

// The texts and images of converted menu items. An owner-drawn item no longer carries its
// text, so conversion keeps it here: items that open a submenu by the submenu's handle, every
// other item by its command id. The command-keyed tables only grow (bounded by the distinct
// command ids); the submenu-keyed ones are pruned of destroyed menus at each conversion.
// All of it is touched by the UI thread alone, inside the owner's menu messages.

#include "platform/afx/collections.h"
#include "platform/afx/cstring.h"
#include "platform/gdi/gdi_types.h"
#include "platform/menu/menu_api.h"

// An image in a toolbar's image list; the list belongs to the toolbar.
struct MenuImageRef {
    HIMAGELIST imageList = nullptr;
    int imageIndex = 0;
};

using CommandTextMap = CMap<UINT, UINT, CString, LPCSTR>;
using PopupTextMap = CMap<HMENU, HMENU, CString, LPCSTR>;
using CommandImageMap = CMap<UINT, UINT, MenuImageRef, const MenuImageRef&>;
using PopupImageMap = CMap<HMENU, HMENU, MenuImageRef, const MenuImageRef&>;

CommandTextMap& CommandTexts();
PopupTextMap& PopupTexts();
CommandImageMap& CommandImages();
PopupImageMap& PopupImages();

// Removes the PopupTexts and PopupImages entries whose key is no longer a menu.
void PruneDeadPopupEntries();
