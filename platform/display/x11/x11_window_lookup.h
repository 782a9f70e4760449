#pragma once

// The X window behind a layer window, for the programs' tray client and for tests, without
// bringing X headers (whose macros clash with everyday names) into their code.

#include "platform/base/win_types.h"

// 0 when the running display is not the X11 one or the window has no X window.
unsigned long X11WindowOf(HWND window);
// True when the running display is the X11 one.
bool IsX11DisplayRunning();
