#pragma once

// Steps shared between the window calls: creation and destruction bookkeeping, positions,
// visibility, activation and focus, as the layer performs them on the owning thread.

#include "platform/user/window_object.h"

// Applies a position change with its messages; the public SetWindowPos checks and forwards.
BOOL SetWindowPosInternal(HWND window, HWND insertAfter, int x, int y, int width, int height,
                          UINT flags);
// Activates a top-level window of the calling thread (or none), with the messages of
// activation; `click` gives WA_CLICKACTIVE.
void ActivateWindow(HWND window, bool click);
// Chooses another window to activate when the active one goes away or is hidden.
void ActivateNextAfter(HWND leaving);
void SetFocusInternal(HWND window);
void KillWindowTimers(HWND window);
// Marks the area of a window and its children as needing paint (window coordinates).
void InvalidateWindowArea(Window& window, const RECT* rectInClient, bool erase, bool frame,
                          bool children);
// After a window changed place, size or visibility: the area it covered in its parent.
void InvalidateParentArea(Window& window, const RECT& rectInParentClient);
// Keeps the display in step with a top-level window's rectangle, visibility and shape.
void SyncSurface(Window& window);
void DestroySurface(Window& window);
void CreateSurfaceFor(Window& window);
// The frame: client rectangle for a window rectangle, as DefWindowProc answers WM_NCCALCSIZE.
RECT DefaultClientRect(const Window& window, const RECT& windowRect);
