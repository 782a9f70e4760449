#pragma once

#include "platform/base/win_types.h"

// Resources of the program's own module: blocks of bytes found by type and name, as the
// programs' code expects to find its melody, banner and templates. Types and names are either
// small integers (MAKEINTRESOURCEA) or text, matched without regard to case; text of the form
// "#123" means the integer 123. The data stays in the module for the life of the process and is
// never freed.
inline LPCSTR const RT_RCDATA = MAKEINTRESOURCEA(10);

// Finds a resource of the given type and name. Fails with ERROR_RESOURCE_TYPE_NOT_FOUND when
// the module has no resource of that type, ERROR_RESOURCE_NAME_NOT_FOUND when the type exists
// but not the name, and ERROR_RESOURCE_DATA_NOT_FOUND for a module other than the program's.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
