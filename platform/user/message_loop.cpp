/*
 * Implements the message queue calls on top of per-thread queues, timers, painting and input.
 * GetMessageA, PeekMessageA and WaitMessage share FetchMessage, which polls the sources in a fixed
 * order and sleeps only when asked to and when all are empty. The caller then passes the message
 * to TranslateMessage, which posts a character after a key press, and to DispatchMessageA, which
 * runs the timer or window procedure. The last message fetched is kept per thread for
 * GetMessageTime and GetMessagePos.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/base/tick_count.h"
#include "platform/user/display_driver.h"
#include "platform/user/held_presents.h"
#include "platform/user/input_api.h"
#include "platform/user/input_router.h"
#include "platform/user/keyboard.h"
#include "platform/user/message_api.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/paint_internal.h"
#include "platform/user/thread_queue.h"
#include "platform/user/thread_wait.h"
#include "platform/user/timers.h"
#include "platform/user/ui_thread_state.h"
#include "platform/user/window_api.h"
#include "platform/user/window_classes.h"
#include "platform/user/window_object.h"

#include <map>
#include <mutex>
#include <optional>

namespace {

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG made{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
    GetCursorPos(&made.pt);
    return made;
}

bool InFilter(UINT message, UINT filterMin, UINT filterMax) {
    // Both bounds at 0 mean no filter; otherwise both ends are included.
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

void ApplyInvalidationsFromOtherThreads(ThreadQueue& queue) {
    for (const PendingInvalidate& item : queue.TakeInvalidations()) {
        // A null rectangle stands for the whole window.
        InvalidateOnOwnerThread(item.window, item.whole ? nullptr : &item.rect, item.erase);
    }
}

bool TakeTimerMessage(MSG* message, HWND filter, UINT filterMin, UINT filterMax, bool remove,
                      SteadyTime now) {
    if (!InFilter(WM_TIMER, filterMin, filterMax)) {
        return false;
    }
    const TimerEntry* timer = TakeDueTimer(filter, now, remove);
    if (timer == nullptr) {
        return false;
    }
    *message =
        MakeMessage(timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure));
    return true;
}

// One pass over the sources, in the order the header promises. True when a message was
// found; `wait` makes it block until one is.
bool FetchMessage(MSG* message, HWND filter, UINT filterMin, UINT filterMax, bool remove,
                  bool wait) {
    ThreadQueue& queue = CurrentQueue();
    ThreadWatchList& watches = CurrentThreadState().watches;
    const bool inputThread = IsInputThread();
    for (;;) {
        RunIncomingSends();
        ApplyInvalidationsFromOtherThreads(queue);
        // Shows what the previously dispatched paints completed before another message is
        // returned.
        PresentFinishedPaints(false);
        if (queue.TakePosted(message, filter, filterMin, filterMax, remove)) {
            return true;
        }
        // A busy loop may never wait; watched descriptors are served on every pass. What
        // their callbacks post is taken below.
        watches.RunReady();
        if (inputThread) {
            Display().PumpEvents();
            if (RouteOneRawInput()) {
                // Routing posts its messages instead of returning them, so the pass starts again
                // to pick them up. Taking one raw event per pass lets a message that fits the
                // filter out before the next event changes the key state.
                continue;
            }
        }
        int exitCode = 0;
        // Comes after the posted messages, so those posted before PostQuitMessage and fitting the
        // filter are delivered first. WM_QUIT itself ignores the filter.
        if (queue.TakeQuit(&exitCode, remove)) {
            *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
            return true;
        }
        const bool paints = InFilter(WM_PAINT, filterMin, filterMax);
        if (paints) {
            // WM_PAINT is made up here from the window's state and is not taken from a queue, so
            // `remove` plays no part.
            if (HWND paint = FindWindowToPaint(filter)) {
                *message = MakeMessage(paint, WM_PAINT, 0, 0);
                return true;
            }
        }
        // A loop that leaves some windows unpainted shows what the others drew.
        PresentFinishedPaints(!paints || filter != nullptr);
        SteadyTime now = std::chrono::steady_clock::now();
        if (TakeTimerMessage(message, filter, filterMin, filterMax, remove, now)) {
            return true;
        }
        std::optional<SteadyTime> deadline = NextTimerDue();
        if (inputThread) {
            std::optional<SteadyTime> hover;
            PostDueHover(now, &hover);
            // The earlier of the next timer and the next hover ends the wait.
            if (hover && (!deadline || *hover < *deadline)) {
                deadline = hover;
            }
        }
        // A second look, because the watch callbacks and PostDueHover may have posted since the
        // first. Without it a polling call would report nothing although a message is there.
        if (queue.TakePosted(message, filter, filterMin, filterMax, remove)) {
            return true;
        }
        if (!wait) {
            return false;
        }
        // Without a deadline the wait has no time limit. Only the input thread pumps the display,
        // so others pass -1 for its descriptor. Being woken does not promise a message; the loop
        // simply polls everything again.
        WaitForWork(deadline ? &*deadline : nullptr, inputThread ? Display().EventFd() : -1);
    }
}

struct MessageNames {
    std::mutex lock;
    std::map<std::string, UINT> ids;
    UINT next = 0xC000;
};

MessageNames& Names() {
    static MessageNames names;
    return names;
}

} // namespace

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) {
        // Without a window the message goes to the calling thread's own queue.
        return CurrentQueue().Post(MakeMessage(nullptr, message, wParam, lParam));
    }
    auto target = CheckWindow(window);
    if (!target || !target->queue) {
        return FALSE;
    }
    return target->queue->Post(MakeMessage(window, message, wParam, lParam));
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = threadId == GetCurrentThreadId() ? CurrentQueueShared() : FindQueue(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return queue->Post(MakeMessage(nullptr, message, wParam, lParam));
}

void PostQuitMessage(int exitCode) {
    CurrentQueue().PostQuit(exitCode);
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    if (window != nullptr && !CheckWindow(window)) {
        // Neither TRUE nor FALSE, so a loop that tests only for nonzero goes on with a message
        // that was never filled in.
        return -1;
    }
    FetchMessage(message, window, filterMin, filterMax, true, true);
    CurrentThreadState().lastMessage = *message;
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    bool found =
        FetchMessage(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false);
    if (found) {
        CurrentThreadState().lastMessage = *message;
    }
    return found ? TRUE : FALSE;
}

BOOL WaitMessage() {
    MSG ignored;
    // Nothing is removed, so the message that ended the wait is still there for the next
    // GetMessageA or PeekMessageA.
    FetchMessage(&ignored, nullptr, 0, 0, false, true);
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr ||
        (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    char character = 0;
    if (CharacterForKey(static_cast<UINT>(message->wParam), &character)) {
        UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
        // The cast through unsigned char keeps a character above 127 from being sign-extended in
        // wParam. The result is TRUE even when the key gives no character.
        PostMessageA(message->hwnd, charMessage, static_cast<unsigned char>(character),
                     message->lParam);
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    // Handled before the window lookup, so a timer without a window works too.
    if (message->message == WM_TIMER && message->lParam != 0) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    auto target = FindWindowObject(message->hwnd);
    // A window destroyed since the message was fetched, or one of another thread, gets nothing.
    if (!target || target->threadId != GetCurrentThreadId()) {
        return 0;
    }
    // Declared outside the condition so the pass lasts until the procedure returns; drawing
    // released meanwhile can be held and shown together.
    std::optional<PaintPassScope> pass;
    if (message->message == WM_PAINT) {
        pass.emplace();
    }
    WNDPROC procedure = target->procedure;
    if (procedure == nullptr) {
        return DefWindowProcA(message->hwnd, message->message, message->wParam, message->lParam);
    }
    // Called directly, without RunCallWndProcHooks: WH_CALLWNDPROC hooks see sent messages, not
    // dispatched ones.
    return procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

DWORD GetMessageTime() {
    return CurrentThreadState().lastMessage.time;
}

DWORD GetMessagePos() {
    const POINT& at = CurrentThreadState().lastMessage.pt;
    // Each coordinate keeps its low 16 bits: x = -5 becomes 0xFFFB, so readers must take the
    // halves as signed.
    return MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

UINT RegisterWindowMessageA(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& names = Names();
    std::lock_guard guard(names.lock);
    // emplace leaves an existing entry alone. "Foo" gets 0xC000, "FOO" then finds the same number,
    // and the next new name gets 0xC001.
    auto [entry, added] = names.ids.emplace(LowerCase(name), names.next);
    if (added) {
        ++names.next;
    }
    return entry->second;
}
