#pragma once

// SIGTERM, SIGINT and SIGHUP (the terminal or session that started the program went away) as
// a readable file descriptor, so that the UI thread ends the program in order (the same
// WM_QUIT as the exit command) instead of dying inside a handler. The X11 display watches it
// with its connection; a program on the headless display has it watched by
// EndInOrderOnSignals.

// Installs the handlers once; the descriptor becomes readable when a signal arrived.
int ShutdownSignalFd();
// Reads what is pending; true when a shutdown was asked for.
bool TakeShutdownRequest();
// Watches the descriptor on the calling thread's message loop and posts WM_QUIT with status 0
// when a signal comes, for a display that does not watch it itself.
void EndInOrderOnSignals();
