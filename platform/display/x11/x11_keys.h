#pragma once

// X key symbols as the layer's virtual keys. The symbol is the key's unshifted meaning in the
// active XKB layout, so that a key means the same virtual key whatever the modifiers; the
// layer makes characters from virtual keys and the shift state itself.

#include "platform/base/win_types.h"
#include "platform/display/x11/x11_headers.h"

// 0 when the key has no virtual key in the layer.
UINT VirtualKeyFromKeySym(KeySym symbol);
