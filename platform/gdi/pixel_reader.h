#pragma once

// Where a context without pixels of its own (the screen's) gets them: fills `out`, resized to
// the area, with what is shown in `area` (the context's surface coordinates); false when the
// pixels cannot be had.

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"

#include <functional>

using PixelReader = std::function<bool(const RECT& area, Surface& out)>;
