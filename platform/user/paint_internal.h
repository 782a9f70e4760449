#pragma once

// Painting state the message loop needs: which window of the thread waits for WM_PAINT.

#include "platform/user/window_object.h"

// The first window of the calling thread, in painting order (parents before children, upper
// windows first), whose update region or frame needs painting; null when none.
HWND FindWindowToPaint(HWND filter);
