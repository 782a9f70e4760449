#pragma once

// Top-level windows of other processes, as far as the display shows them: each gets a handle
// of its own here (never reused, never a window of this process), and the desktop's children
// in Z order are this process's top-level windows and those windows together.

#include "platform/user/display_driver.h"

#include <optional>
#include <vector>

// The other process's window behind a handle, or nothing for any other handle.
std::optional<ForeignWindowId> ForeignIdOf(HWND window);
// True while the handle names another process's window that still exists.
bool IsLiveForeignWindow(HWND window);
// The desktop's children, topmost first: this process's top-level windows in the layer's own
// order, placed among the other processes' windows as the screen stacks them.
std::vector<HWND> DesktopOrder();
