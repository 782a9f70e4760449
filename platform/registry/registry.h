#pragma once

#include "platform/base/win_types.h"

#include <string>

// Registry keys and text values, kept in files under $XDG_CONFIG_HOME/veltrane/registry
// (~/.config/veltrane/registry by default): a folder per key, a file per value holding the
// value's bytes exactly. HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are both folders of that
// per-user store, since a desktop user has no machine-wide registry. Names of keys and values
// are matched without regard to case and keep the case they were created with. The key
// SOFTWARE\Microsoft\Windows\CurrentVersion\Run of either root is the XDG autostart folder:
// each of its values is a Desktop Entry that starts the program whose path is the value's
// data.
//
// Every call returns ERROR_SUCCESS or an error code; a failing call also leaves its code as
// the thread's last error. Every write is atomic and durable: a crash at any instant leaves a
// value old or new, never torn, and other values untouched.

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002));

// Value types. The store keeps text only; its values read back as REG_SZ.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access rights of a key handle, with their well-known values. Reading values needs
// KEY_QUERY_VALUE; setting and deleting them needs KEY_SET_VALUE. Asking for a right to write
// on a key the user may not change fails with ERROR_ACCESS_DENIED when the key is opened.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Opens the key, creating it and every missing key above it. Only the non-volatile option is
// kept; class and security are ignored. Key paths are backslash-separated; empty parts, "."
// and ".." and names holding '/' are refused with ERROR_INVALID_NAME.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM desired, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// With no data buffer, gives the value's size. A buffer smaller than the value gives
// ERROR_MORE_DATA and the size needed, and leaves the buffer as it was.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
// Stores the bytes exactly as given (a text written with its terminating zero keeps it).
// Only REG_SZ is accepted.
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
// ERROR_FILE_NOT_FOUND when there is no such value.
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
LONG RegCloseKey(HKEY key);

// Where a key (valueName null) or a value lives on disk, named the way it is created: the key's
// folder, the value's file, or the autostart entry for a value of the Run key. For messages
// only; empty when no store folder is known or a name cannot be stored.
std::string RegistryLocation(HKEY root, LPCSTR subKey, LPCSTR valueName);
