#pragma once

#include "platform/base/win_types.h"

// Results of ShellExecuteA at or below 32 are errors; these are the ones it gives.
inline constexpr INT_PTR SE_ERR_FNF = 2;
inline constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr INT_PTR SE_ERR_OOM = 8;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

// Opens a web page in the desktop's browser: the verb "open" (or none) with an http or https
// address. The address goes to xdg-open as one argument of its own, never through a shell,
// with standard input and output on /dev/null and none of our other descriptors; the child is
// reaped in the background. Anything that is not such an address (another scheme, a leading
// '-', a control character) opens nothing and gives SE_ERR_NOASSOC, as an address nothing is
// registered for would. parameters, directory and showCommand have no meaning for an address
// and are ignored; so is the window.
//
// The result is a value above 32 on success, else one of the codes above (SE_ERR_FNF when
// xdg-open cannot be found), which is also left as the last error.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCommand);
