#include "xplook/menu_painting.h"

#include "platform/afx/cdc.h"
#include "platform/user/position_api.h"
#include "xplook/packed_item_data.h"
#include "xplook/staging_dc.h"
#include "xplook/stock_object_scope.h"
#include "xplook/xp_menu_entry.h"

namespace {

BYTE s_itemsDrawn = 0;

} // namespace

RECT& DroppedItemRect() {
    static RECT rect{0, 0, 0, 0};
    return rect;
}

BYTE ItemsDrawnCount() {
    return s_itemsDrawn;
}

namespace {

// The open bar item's rectangle on the screen, spanning the bar's height as the menu's first
// item has it. Menu bar items are drawn in the owner's window coordinates (the bar lies in its
// frame, above the client area), so the window's corner, not the client's, moves them to the
// screen; that is the item's true place for every kind of owner, dialogs included.
void PlaceDroppedItem(HWND owner, HMENU menu) {
    RECT& dropped = DroppedItemRect();
    RECT window{};
    ::GetWindowRect(owner, &window);
    ::OffsetRect(&dropped, window.left, window.top);
    RECT first{};
    if (::GetMenuItemRect(owner, menu, 0, &first)) {
        dropped.top = first.top;
        dropped.bottom = first.bottom;
    }
}

} // namespace

BOOL DrawMenuItem(LPDRAWITEMSTRUCT item, HWND owner) {
    if (item == nullptr || item->CtlType != ODT_MENU) {
        return FALSE;
    }
    HMENU menu = reinterpret_cast<HMENU>(item->hwndItem);
    BOOL dropped = FALSE;
    {
        RECT area = item->rcItem;
        CStagingDC staging(CDC::FromHandle(item->hDC), &area);
        CXPMenuEntry entry(menu, item->itemID, FALSE);
        CStockObjectScope font(&staging, DEFAULT_GUI_FONT);
        UINT state = item->itemState;
        dropped = entry.Draw(&staging, &item->rcItem, (state & ODS_SELECTED) != 0,
                             IsPackedBarItem(item->itemData), (state & ODS_HOTLIGHT) != 0,
                             (state & ODS_INACTIVE) != 0, (state & ODS_NOACCEL) != 0);
    }
    if (dropped) {
        PlaceDroppedItem(owner, menu);
    }
    ++s_itemsDrawn;
    return TRUE;
}
