#pragma once

#include "platform/base/win_types.h"

// How the resource compiler (tools/rc) lays out each kind of resource in the program, and so
// what the loaders of this layer read. The layouts of dialogs, menus, accelerators, toolbars
// and version blocks are our own: compact, little-endian, texts in UTF-8. Each starts with a
// four-byte tag naming the layout and its revision, so a loader never mistakes one kind for
// another.
//
// Common fields:
//   u8/u16/u32/i16/i32  little-endian integers of that width
//   text                u16 byte count, then that many bytes of UTF-8 (no terminating zero)
//   name                u8 kind, then: nothing (kind 0, absent), u16 (kind 1, an integer id)
//                       or text (kind 2, a name)
//
// Dialog, tag "VDL1" (DIALOG and DIALOGEX):
//   u32 style, u32 exStyle, i16 x, i16 y, i16 cx, i16 cy    (dialog units)
//   name menu, name windowClass, text caption
//   u16 pointSize (0: no FONT statement), u16 weight, u8 italic, u8 charset, text face
//   u16 controlCount, then each control:
//     i32 id, u32 style, u32 exStyle, i16 x, i16 y, i16 cx, i16 cy,
//     text className ("Button", "Edit", "Static" or any class), name text
//     (a picture control names its bitmap or icon by id here)
//
// Menu, tag "VMN1" (MENU and MENUEX): u16 count, then each item:
//   u32 type (MFT_ values), u32 state (MFS_ values), u32 id, u8 isPopup, text,
//   and for a popup u16 count followed by its items
//
// Accelerators, tag "VAC1": u16 count, then each: u8 flags (FVIRTKEY, FSHIFT, ...), u8 zero,
//   u16 key, u16 command
//
// Toolbar, tag "VTB1": u16 buttonWidth, u16 buttonHeight, u16 count, then u16 command ids
//   (0 marks a separator)
//
// Version, tag "VVR1": u16[4] fileVersion, u16[4] productVersion (most significant part
//   first), u32 fileFlagsMask, fileFlags, fileOs, fileType, fileSubtype, u16 tableCount, each
//   table: text language ("041204b0"), u16 count, then pairs of text key and text value;
//   then u16 translationCount and that many pairs of u16 language and u16 code page
//
// Resources kept as their files' bytes:
//   RT_GROUP_ICON    a whole .ico file (every size; the loader picks one)
//   RT_GROUP_CURSOR  a whole .cur file
//   RT_BITMAP        a .bmp file without its 14-byte file header: a DIB, as Windows keeps it
//   RT_RCDATA and named types: the bytes as given (a file, or inline words, dwords and texts)
//   RT_STRING        one record per string, named by the string's id, holding its UTF-8 bytes

inline LPCSTR const RT_CURSOR = MAKEINTRESOURCEA(1);
inline LPCSTR const RT_BITMAP = MAKEINTRESOURCEA(2);
inline LPCSTR const RT_ICON = MAKEINTRESOURCEA(3);
inline LPCSTR const RT_MENU = MAKEINTRESOURCEA(4);
inline LPCSTR const RT_DIALOG = MAKEINTRESOURCEA(5);
inline LPCSTR const RT_STRING = MAKEINTRESOURCEA(6);
inline LPCSTR const RT_ACCELERATOR = MAKEINTRESOURCEA(9);
inline LPCSTR const RT_GROUP_CURSOR = MAKEINTRESOURCEA(12);
inline LPCSTR const RT_GROUP_ICON = MAKEINTRESOURCEA(14);
inline LPCSTR const RT_VERSION = MAKEINTRESOURCEA(16);
inline LPCSTR const RT_TOOLBAR = MAKEINTRESOURCEA(241);

// The integer values, for code (the compiler) that needs them as numbers.
enum ResourceTypeId : WORD {
    kResourceCursor = 1,
    kResourceBitmap = 2,
    kResourceIcon = 3,
    kResourceMenu = 4,
    kResourceDialog = 5,
    kResourceString = 6,
    kResourceAccelerator = 9,
    kResourceRcdata = 10,
    kResourceGroupCursor = 12,
    kResourceGroupIcon = 14,
    kResourceVersion = 16,
    kResourceToolbar = 241,
};

inline constexpr char kDialogLayoutTag[4] = {'V', 'D', 'L', '1'};
inline constexpr char kMenuLayoutTag[4] = {'V', 'M', 'N', '1'};
inline constexpr char kAcceleratorLayoutTag[4] = {'V', 'A', 'C', '1'};
inline constexpr char kToolbarLayoutTag[4] = {'V', 'T', 'B', '1'};
inline constexpr char kVersionLayoutTag[4] = {'V', 'V', 'R', '1'};
