#pragma once

#include "platform/base/win_types.h"

// The full path of the running program, read from /proc/self/exe; a program file replaced
// while it runs still gives the path it was started as. As on the original system,
// a buffer too small for the path receives as much as fits and is still terminated; the
// result is then the buffer size and the last error ERROR_INSUFFICIENT_BUFFER. Otherwise the
// result is the path's length without its terminating zero. Only the program's own module
// (null or the value of GetModuleHandleA(nullptr)) is known.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
HMODULE GetModuleHandleA(LPCSTR moduleName);
