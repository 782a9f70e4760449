#pragma once

#include "platform/user/window_object.h"

// The class registry, process-wide and locked. A name may also be an atom returned by
// RegisterClassA, carried in the pointer.
std::shared_ptr<const WindowClass> FindWindowClass(LPCSTR nameOrAtom);
// Case-insensitive comparison used for class, property and message names.
bool EqualNoCase(const std::string& a, const char* b);
std::string LowerCase(const char* text);
