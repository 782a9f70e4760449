#pragma once

// The layer's side of input: raw events queued by displays, routed into window messages on
// the input thread (the first thread that made a window), and the mouse tracking that
// produces hover messages as time passes.

#include "platform/user/raw_input.h"
#include "platform/user/steady_time.h"

#include <optional>

bool IsInputThread();
void ClaimInputThread();
// Routes one queued raw event; false when none is queued.
bool RouteOneRawInput();
// Posts WM_MOUSEHOVER when its time has come; gives the next hover deadline, if any.
void PostDueHover(SteadyTime now, std::optional<SteadyTime>* nextDue);
// Ends tracking, capture and focus that refer to a window being destroyed or hidden.
void ForgetInputWindow(HWND window);
