#pragma once

#include "platform/base/win_types.h"
#include "platform/shell/sni/sni_types.h"

#include <vector>

// A popup as a host that draws the menu itself receives it. The owner is asked to bring the
// popup (and each submenu) up to date with WM_INITMENUPOPUP first, as it would be before the
// popup opens on screen; texts are read before that, since an owner may turn its items into
// owner-drawn ones then, whose text the menu no longer holds. The update pass runs twice on
// each popup, the first time with every unchecked command checked, so that the entries whose
// check the owner sets come out checkable, checked or not; the menu is left as the owner's
// second pass made it.
std::vector<SniMenuItem> MenuEntriesOf(HMENU popup, HWND owner);
