#pragma once

// Pointer state shared by the router and the input calls: the cursor position, mouse
// tracking (leave and hover) and the last click, kept for double-clicks.

#include "platform/user/user_structs.h"

void SetCursorPosition(POINT screen);
// Called for every routed pointer event with the window and hit-test code under it.
void UpdateMouseTracking(HWND window, LRESULT hit, POINT screen);
// Whether a press makes a double-click with the one before it (and remembers it).
bool IsDoubleClick(HWND window, UINT downMessage, DWORD time, POINT screen);
// A press whose release the layer will not see (the window manager took over the drag, or the
// release went to another program): the button counts as up, and the press makes no
// double-click with the next one.
void AbandonButtonPress(UINT buttonKey);
// A press outside every window of ours (on a tray icon): the press a window remembers makes
// no double-click with the next one, as between two windows.
void ForgetPendingClick();
