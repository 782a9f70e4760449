/*
 * Keeps the calling thread's timers in its UiThreadState and works on that list alone. SetTimer
 * adds or replaces an entry, TakeDueTimer finds one that has fallen due, and NextTimerDue gives
 * the earliest due time. Nothing here fires by itself: a due timer waits until it is asked for.
 */
#include "platform/user/timers.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/message_api.h"
#include "platform/user/window_internal.h"

// The first match in list order wins, not the one longest overdue. The result points into the
// list, so use it before timers are set or killed.
const TimerEntry* TakeDueTimer(HWND filter, SteadyTime now, bool restart) {
    for (TimerEntry& timer : CurrentThreadState().timers) {
        if (timer.due > now || (filter != nullptr && timer.window != filter)) {
            continue;
        }
        if (restart) {
            // Missed periods are dropped: a 50 ms timer due at 100 and taken at 130 is next due at
            // 180, not 150.
            timer.due = now + std::chrono::milliseconds(timer.elapseMs);
        }
        return &timer;
    }
    return nullptr;
}

std::optional<SteadyTime> NextTimerDue() {
    std::optional<SteadyTime> next;
    for (const TimerEntry& timer : CurrentThreadState().timers) {
        if (!next || timer.due < *next) {
            next = timer.due;
        }
    }
    return next;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
    if (window != nullptr) {
        auto target = CheckWindow(window);
        if (!target) {
            return 0;
        }
        if (target->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    UiThreadState& state = CurrentThreadState();
    // A period of 0 would leave the timer due again the moment it was restarted.
    elapseMs = elapseMs < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : elapseMs;
    SteadyTime due = std::chrono::steady_clock::now() + std::chrono::milliseconds(elapseMs);
    if (window == nullptr) {
        // Without a window the caller's id is ignored and a new one is handed out.
        id = state.nextTimerId++;
    }
    for (TimerEntry& timer : state.timers) {
        if (timer.window == window && timer.id == id) {
            timer = TimerEntry{window, id, elapseMs, procedure, due};
            return window == nullptr ? id : 1;
        }
    }
    state.timers.push_back(TimerEntry{window, id, elapseMs, procedure, due});
    // 0 means failure, so a window timer with id 0 answers 1. Id 7 answers 7 when added and 1 when
    // replaced above.
    return window == nullptr ? id : (id == 0 ? 1 : id);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = CurrentThreadState().timers;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

void KillWindowTimers(HWND window) {
    auto& timers = CurrentThreadState().timers;
    std::erase_if(timers, [window](const TimerEntry& timer) { return timer.window == window; });
}
