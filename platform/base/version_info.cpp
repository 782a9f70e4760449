/*
 * Answers version queries from three fixed numbers, packed into one value or spread over a
 * caller's record.
 */
#include "platform/base/version_info.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"

#include <cstring>

namespace {
constexpr DWORD kMajor = 6;
constexpr DWORD kMinor = 1;
constexpr DWORD kBuild = 7601;
} // namespace

// The build fills the high word: 6 | 1 << 8 | 7601 << 16 gives 0x1DB10106.
DWORD GetVersion() {
    return kMajor | (kMinor << 8) | (kBuild << 16);
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (info == nullptr || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = kMajor;
    info->dwMinorVersion = kMinor;
    info->dwBuildNumber = kBuild;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // Clearing first leaves none of the caller's old bytes after the text.
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    std::strcpy(info->szCSDVersion, "Service Pack 1");
    return TRUE;
}
