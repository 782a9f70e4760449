#pragma once

#include "platform/base/win_types.h"

// The module the framework's resource loads look in (dialog templates, menus, strings,
// icons, cursors). It is the program's own module unless the program selects another.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
