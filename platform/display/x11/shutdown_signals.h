#pragma once

// SIGTERM and SIGINT as a readable file descriptor, so that the UI thread ends the program
// in order (the same WM_QUIT as the exit command) instead of dying inside a handler.

// Installs the handlers once; the descriptor becomes readable when a signal arrived.
int ShutdownSignalFd();
// Reads what is pending; true when a shutdown was asked for.
bool TakeShutdownRequest();
