#pragma once

#include "platform/base/system_resource_ids.h"
#include "platform/base/win_types.h"

// Icons, cursors and bitmaps from the program's resources (icon and cursor files as the
// resource compiler stores them, bitmaps as DIBs), and the few pictures the system itself
// provides: with a null instance these calls look only at those (the cursors IDC_ARROW,
// IDC_HAND and IDC_IBEAM; the drawing layer's system bitmaps, OBM_CHECK), as the programs
// expect of a system call.
//
// Icons from LoadIconA, and icons and cursors from LoadImageA with LR_SHARED, are shared:
// every call for the same picture gives the same handle, which the caller must not destroy.
// LoadCursorA is the window layer's (platform/user/input_api.h), where system cursors carry
// their id as the handle; a program's own cursors come from LoadImageA with IMAGE_CURSOR.

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;

// The icon of the system's large icon size (SM_CXICON).
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// A new 32-bit bitmap (a system bitmap: a monochrome one) that the caller deletes.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
// Icons and cursors of the size asked (0 with LR_DEFAULTSIZE: the system size; 0 without it:
// the first image's own size), the nearest image of the file scaled to it; bitmaps as
// LoadBitmapA. With LR_SHARED icons and cursors are shared as above, else the caller
// destroys them. Fails with ERROR_INVALID_DATA for a damaged picture.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
