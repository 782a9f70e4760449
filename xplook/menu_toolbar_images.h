#pragma once

// Item images come from the toolbars of the owner's frame: a menu item shows the image of the
// toolbar button with its command.

#include "platform/afx/control_bar.h"
#include "xplook/menu_tables.h"

#include <optional>
#include <vector>

// The control bars to look images up in: the owner's own when it is a frame with bars, else
// its parent frame's. Empty when there is none (a dialog owner without a frame).
std::vector<CControlBar*> MenuToolbarSource(CWnd* owner);

// The image of the first toolbar among `bars` that knows the command.
std::optional<MenuImageRef> FindToolbarImage(const std::vector<CControlBar*>& bars, UINT command);
