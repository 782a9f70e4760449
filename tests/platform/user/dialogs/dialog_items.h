#pragma once

// A control of a dialog described in code, visible as template controls usually are.

#include "platform/user/dialogs/dialog_desc.h"

inline DialogItemDesc Item(const char* className, const char* text, int id, DWORD style, short x,
                           short y, short cx, short cy) {
    DialogItemDesc item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = style | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}
