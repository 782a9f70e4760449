#pragma once

// Message boxes: a modal dialog with an icon, the text wrapped to a comfortable width, and a
// row of buttons. Enter presses the default button (the first, or the one MB_DEFBUTTONn
// names); Escape answers Cancel when there is one, else No, else OK; a button's underlined
// letter (Y, N) presses it.

#include "platform/base/win_types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// Returns the id of the button chosen (IDOK, IDCANCEL, IDYES, IDNO), 0 when the box cannot
// be shown. A null caption is "Error". The owner is disabled while the box runs.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The 32 x 32 icon the message box shows for an MB_ICON* value, drawn by the layer; null
// for none. The icons are made once and live as long as the process.
HICON MessageBoxIcon(UINT iconType);
