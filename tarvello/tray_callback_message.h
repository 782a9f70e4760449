#pragma once

#include "platform/base/win_types.h"

// The message the tray icon reports its mouse events with, registered by name when the
// program starts (before InitInstance). The icon's record and the frame's message map both
// take it from here.
extern const UINT WM_TRAY_CALLBACK;
