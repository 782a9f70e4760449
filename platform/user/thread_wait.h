#pragma once

// How a UI thread sleeps: until its queue is woken, a descriptor it watches is ready (the
// watch's callback then runs on it), `extraFd` is readable or the deadline passes.

#include "platform/user/steady_time.h"

// No deadline waits for ever; an extraFd below 0 is not watched.
void WaitForWork(const SteadyTime* deadline, int extraFd);
