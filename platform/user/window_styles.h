#pragma once

#include "platform/base/style_constants.h"
#include "platform/base/win_types.h"

// Class styles and the layer's own creation values. The window, extended and dialog styles
// are the ones dialog templates store (platform/base/style_constants.h).

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// CreateWindowEx's "choose for me" position and size.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
