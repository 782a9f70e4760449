#pragma once

// What another X client does to our windows, sent from a connection of its own.

#include <string>

// The close request a window manager sends (WM_PROTOCOLS / WM_DELETE_WINDOW).
bool SendDeleteWindow(const std::string& display, unsigned long window);
