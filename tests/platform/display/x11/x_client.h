#pragma once

// What another X client does to our windows, sent from a connection of its own.

#include <string>

// The close request a window manager sends (WM_PROTOCOLS / WM_DELETE_WINDOW).
bool SendDeleteWindow(const std::string& display, unsigned long window);
// Maps a probe window and waits until the window manager has taken it (reparented and mapped
// it): only then does the manager handle new windows, some time after it announces itself.
bool WaitForWindowManager(const std::string& display, int timeoutMs);
