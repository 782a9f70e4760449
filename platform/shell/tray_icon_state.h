#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"

#include <string>

// One notification-area icon as Shell_NotifyIconA keeps it, whatever hosts it.
struct TrayIconState {
    HWND owner = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0; // 0: the owner hears nothing
    Surface picture;          // straight-alpha ARGB at the icon's own size
    std::string tip;
};
