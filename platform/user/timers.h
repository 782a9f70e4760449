#pragma once

// The message loop's side of the calling thread's timers (SetTimer).

#include "platform/user/steady_time.h"
#include "platform/user/ui_thread_state.h"

#include <optional>

// The first timer due at `now` (of `filter`'s window when it is not null), or null. `restart`
// counts its period again from `now`, as taking its WM_TIMER does.
const TimerEntry* TakeDueTimer(HWND filter, SteadyTime now, bool restart);
// When the next timer falls due; nothing when the thread has none.
std::optional<SteadyTime> NextTimerDue();
