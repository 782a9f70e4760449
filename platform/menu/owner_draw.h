#pragma once

// What owner-drawn menu items exchange with their owner: WM_MEASUREITEM asks for an item's
// size, WM_DRAWITEM has it drawn. The drawing record and most ODS_ states are the owner-drawn
// controls' own.

#include "platform/base/win_types.h"
#include "platform/user/controls/control_api.h"

// Only menu items are hot (the menu bar item under the pointer) or inactive (a menu bar of a
// window that is not active).
inline constexpr UINT ODS_HOTLIGHT = 0x0040;
inline constexpr UINT ODS_INACTIVE = 0x0080;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
