#pragma once

// A small code for the system the program runs on, as the menu frame painting needs it: class 8
// is the one system that draws menu shadows itself, and every other class (a failed query
// included) has the menu code draw its own.
//
//   1  Win32s                        5  NT 3.x, 5.2, 6 and later
//   2  the 95 family before 98       6  NT 4
//   3  98                            7  NT 5.0
//   4  Me                            8  NT 5.1
//
// 0 while the system cannot be asked; the first answer is kept for the whole run.

#include "platform/base/version_info.h"

int GetWindowsVersionClass();
// The class of a version record, for the version table alone.
int WindowsVersionClassOf(const OSVERSIONINFOA& info);
// True where the popups get their own four-pixel shadow.
inline bool HasOwnMenuShadow() {
    return GetWindowsVersionClass() < 8;
}
