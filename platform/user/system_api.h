#pragma once

#include "platform/base/win_types.h"
// The frame and screen metrics are the drawing layer's (GetSystemMetrics); the display
// reports the screen size to it when it starts.
#include "platform/gdi/system_metrics.h"

inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
inline constexpr UINT SPI_GETMOUSEHOVERWIDTH = 0x0062;
inline constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 0x0064;
inline constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
// Keyboard cues are reported off (underlines appear once the keyboard is used), the work
// area is the whole screen.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
