#pragma once

// The stacking of top-level windows, a process-wide list guarded by its own lock, and of
// child windows within their parent (owner thread). Topmost windows stay above the others,
// and owned windows above their owner.

#include "platform/user/window_object.h"

#include <vector>

std::vector<HWND> TopLevelOrder(); // topmost first
void AddTopLevel(HWND window, bool topmost);
void RemoveTopLevel(HWND window);
// Moves the window to the top of its band (topmost or not), its owned windows above it.
void RaiseTopLevel(HWND window);
void LowerTopLevel(HWND window);
// Tells the display the current stacking of the surfaces.
void RestackDisplay();

// Children of a window in Z order; for the desktop, the top-level windows.
std::vector<HWND> ChildrenOf(const Window& window);
void RaiseChild(Window& parent, HWND child);
void LowerChild(Window& parent, HWND child);
