#pragma once

// The layer's internal path from a message to a window procedure, shared by sends, dispatch
// and the queue's cross-thread sends.

#include "platform/user/user_structs.h"

// Runs the calling thread's WH_CALLWNDPROC hooks, then the window's current procedure.
LRESULT CallProcedureWithHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Applies an invalidation on the window's own thread.
void InvalidateOnOwnerThread(HWND window, const RECT* rect, bool erase);
