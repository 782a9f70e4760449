#pragma once

#include "platform/base/win_types.h"

// The system version the programs see: an NT system of major version 6 (minor 1, build
// 7601). The menu code therefore draws its own shadows, and the tray code finds a system
// new enough for notification-area icons.
inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148, "callers pass the record's size as 148");

// Low byte the major version, next byte the minor, high word the build (high bit clear: NT).
DWORD GetVersion();
// Fails with ERROR_INSUFFICIENT_BUFFER unless dwOSVersionInfoSize is at least 148.
BOOL GetVersionExA(OSVERSIONINFOA* info);
