#pragma once

// DrawStateA: an icon, a bitmap or a line of text drawn normally, in one colour (DSS_MONO), or
// embossed as disabled (DSS_DISABLED: the shape once in COLOR_3DHILIGHT one pixel down and
// right, then in COLOR_3DSHADOW in place).
//
// The shape of an image is its icon mask's drawn pixels, a monochrome bitmap's black pixels,
// a colour bitmap's pixels that are not white, or the text's coverage. Normal state draws an
// icon through its mask, a bitmap as BitBlt SRCCOPY does (a monochrome one in the text and
// background colours), and text in the text colour without background. cx or cy 0 take the
// image's own size; a larger size does not stretch, a smaller one clips. DST_COMPLEX (a
// callback) is not supported and fails.

#include "platform/gdi/gdi_types.h"

using DRAWSTATEPROC = BOOL (*)(HDC, LPARAM, WPARAM, int, int);

inline constexpr UINT DST_COMPLEX = 0x0000;
inline constexpr UINT DST_TEXT = 0x0001;
inline constexpr UINT DST_PREFIXTEXT = 0x0002;
inline constexpr UINT DST_ICON = 0x0003;
inline constexpr UINT DST_BITMAP = 0x0004;
inline constexpr UINT DSS_NORMAL = 0x0000;
inline constexpr UINT DSS_UNION = 0x0010;
inline constexpr UINT DSS_DISABLED = 0x0020;
inline constexpr UINT DSS_MONO = 0x0080;
inline constexpr UINT DSS_HIDEPREFIX = 0x0200;
inline constexpr UINT DSS_PREFIXONLY = 0x0400;
inline constexpr UINT DSS_RIGHT = 0x8000;

// DST_TEXT and DST_PREFIXTEXT: data is the text (LPCSTR), extra its length (0: up to the NUL).
// DST_ICON: data is the HICON; DST_BITMAP: data is the HBITMAP. brush: DSS_MONO's colour
// (null: the text colour).
BOOL DrawStateA(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM extra, int x,
                int y, int cx, int cy, UINT flags);
