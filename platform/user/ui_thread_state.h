#pragma once

// The record a UI thread keeps of itself. Only its own thread reads or writes it, so nothing
// here is locked; what other threads hand to the thread goes through its queue
// (thread_queue.h), which is a separate object shared with them.
//
// The menu layer's loop and popup interceptor and the class library's current message are
// per-thread as well, but they are types of the layers above this one; they stay in
// thread_locals of their own layers (menu_tracker.cpp, menu_bar.cpp, afx/cwnd.cpp) rather
// than as untyped slots here.

#include "platform/gdi/region.h"
#include "platform/user/steady_time.h"
#include "platform/user/thread_watch_internal.h"
#include "platform/user/user_structs.h"

#include <vector>

struct TimerEntry {
    HWND window; // null for a timer of the thread alone
    UINT_PTR id;
    UINT elapseMs;
    TIMERPROC procedure; // null: WM_TIMER goes to the window
    SteadyTime due;
};

struct HookEntry {
    HHOOK handle;
    HOOKPROC procedure;
};

// Drawn areas of a top-level window, in surface coordinates, waiting for the end of its paint.
struct HeldPresent {
    HWND root;
    Region area;
};

struct UiThreadState {
    // SetTimer's timers in the order they were first set; the first due one fires first.
    std::vector<TimerEntry> timers;
    // The thread's WH_CALLWNDPROC chain, newest first: the order the chain runs in.
    std::vector<HookEntry> hooks;
    // Descriptors the thread's message loop serves besides its queue (thread_watch.h).
    ThreadWatchList watches;
    // The thread's active top-level window; null when none of its windows is active.
    HWND activeWindow = nullptr;
    // The window of the thread that has the keyboard focus; null when none has.
    HWND focusWindow = nullptr;
    // Sends from other threads the thread is running now, nested; InSendMessage is true and
    // hooks hear "from another thread" while it is above 0 (message_send.cpp).
    int sendDepth = 0;
    // The message GetMessageA or PeekMessageA last returned, for GetMessageTime and
    // GetMessagePos.
    MSG lastMessage{};
    // An Alt key went down with no other key since: its release opens the menu bar.
    bool loneAlt = false;
    // Paint passes the thread is inside, nested, and what they drew but did not yet show
    // (held_presents.h).
    int paintPassDepth = 0;
    std::vector<HeldPresent> heldPresents;
    // The id the next timer without a window gets, above any id a program picks.
    UINT_PTR nextTimerId = 0x7FFF0000;
};

// The calling thread's record, made on its first use and freed when the thread ends.
UiThreadState& CurrentThreadState();
