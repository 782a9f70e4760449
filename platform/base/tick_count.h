#pragma once

#include "platform/base/win_types.h"

// Milliseconds since an arbitrary start on a monotonic clock, wrapping at 2^32: the time base
// of messages, timers and double-clicks.
DWORD GetTickCount();
