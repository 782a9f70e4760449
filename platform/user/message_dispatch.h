#pragma once

// The layer's internal path from a message to a window procedure, shared by sends, dispatch
// and the message loop, which runs what other threads queued for the calling thread.

#include "platform/user/user_structs.h"

// Runs the calling thread's WH_CALLWNDPROC hooks, then the window's current procedure.
LRESULT CallProcedureWithHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The WH_CALLWNDPROC chain of the calling thread (hooks.cpp); nothing when it is empty.
void RunCallWndProcHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs every send from another thread waiting for the calling thread; true when one ran.
bool RunIncomingSends();
// Applies an invalidation on the window's own thread.
void InvalidateOnOwnerThread(HWND window, const RECT* rect, bool erase);
