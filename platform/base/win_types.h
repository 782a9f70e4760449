#pragma once

// The basic vocabulary the programs are written in: integer types of fixed width, handles,
// message parameters, colours and the small geometry records. Widths follow what the
// programs' data formats expect (a DWORD is 32 bits); message parameters and handles are
// pointer-sized so they can carry pointers on a 64-bit system.

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using FLOAT = float;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;

using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles are opaque pointers to distinct incomplete types, so the compiler keeps a window
// handle from being passed where a brush is expected.
#define VELTRANE_DECLARE_HANDLE(name)                                                              \
    struct name##__;                                                                               \
    using name = name##__*
VELTRANE_DECLARE_HANDLE(HWND);
VELTRANE_DECLARE_HANDLE(HINSTANCE);
VELTRANE_DECLARE_HANDLE(HDC);
VELTRANE_DECLARE_HANDLE(HGDIOBJ);
VELTRANE_DECLARE_HANDLE(HPEN);
VELTRANE_DECLARE_HANDLE(HBRUSH);
VELTRANE_DECLARE_HANDLE(HFONT);
VELTRANE_DECLARE_HANDLE(HBITMAP);
VELTRANE_DECLARE_HANDLE(HRGN);
VELTRANE_DECLARE_HANDLE(HPALETTE);
VELTRANE_DECLARE_HANDLE(HICON);
VELTRANE_DECLARE_HANDLE(HMENU);
VELTRANE_DECLARE_HANDLE(HRSRC);
VELTRANE_DECLARE_HANDLE(HKEY);
VELTRANE_DECLARE_HANDLE(HHOOK);
VELTRANE_DECLARE_HANDLE(HACCEL);
VELTRANE_DECLARE_HANDLE(HIMAGELIST);
#undef VELTRANE_DECLARE_HANDLE
using HANDLE = void*;
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGLOBAL = HANDLE;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));

constexpr WORD LOWORD(DWORD_PTR value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(DWORD_PTR value) {
    return static_cast<BYTE>(value & 0xFF);
}
constexpr DWORD MAKELONG(WORD low, WORD high) {
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}

// Colour references hold red in the low byte, then green, then blue.
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) {
    return static_cast<BYTE>(colour & 0xFF);
}
constexpr BYTE GetGValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 16) & 0xFF);
}

// Resource names are either text or a small integer carried in the pointer.
inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
