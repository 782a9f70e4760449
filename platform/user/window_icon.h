#pragma once

// A top-level window's icons as the desktop shows them (a taskbar, a window switcher):
// pictures with alpha, handed to the display whenever WM_SETICON changes them.

#include "platform/gdi/surface.h"
#include "platform/user/window_object.h"

// The icon drawn at size x size over transparency: alpha 0 where its mask keeps the
// background, opaque elsewhere.
Surface IconPicture(HICON icon, int size);
void PublishWindowIcon(const Window& window);
