#pragma once

// How the code that chooses a display opens this one, without the X11 headers.

#include "platform/user/display_driver.h"

#include <memory>

// The screen of the X server $DISPLAY names; null when none can be reached or its screen
// cannot show our pixels.
std::unique_ptr<DisplayDriver> CreateX11Display();
