#pragma once

// Descriptors a thread's message loop watches besides its queue, for parts of the layer that
// talk to another process over a socket (the session bus of the notification area) and must
// act on the thread that owns their windows. While the thread fetches messages (GetMessageA,
// PeekMessageA, WaitMessage, and so every modal loop), a watched descriptor that is ready for
// what `events` asks runs `ready` on that thread; a thread that waits wakes for it.
//
// A watch is not looked at while its own `ready` runs, so a modal loop entered from inside it
// does not run it again. A watch belongs to the thread that added it; only that thread removes
// it, which it may do from inside `ready`.

#include "platform/base/win_types.h"

#include <functional>

// The poll events to wait for, asked afresh before each wait (a connection with output queued
// wants POLLOUT as well).
using ThreadWatchEvents = std::function<short()>;
using ThreadWatchReady = std::function<void()>;

// 0 when fd is negative.
UINT_PTR AddThreadWatch(int fd, ThreadWatchEvents events, ThreadWatchReady ready);
void RemoveThreadWatch(UINT_PTR id);
