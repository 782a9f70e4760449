/*
 * Turns the system's version record into a small class code and keeps the first successful answer,
 * so that later calls skip the query.
 */
#include "xplook/windows_version_class.h"

#include <atomic>
#include <cstring>

namespace {

int NtClass(DWORD major, DWORD minor) {
    if (major == 4) {
        return 6;
    }
    if (major == 5 && minor == 0) {
        return 7;
    }
    if (major == 5 && minor == 1) {
        return 8;
    }
    // Versions 5.2 and 6.x land here beside 3.x, so a larger code does not mean a newer system.
    return 5;
}

int WindowsFamilyClass(DWORD major, DWORD minor) {
    if (major == 4 && minor == 10) {
        return 3;
    }
    if (major == 4 && minor == 90) {
        return 4;
    }
    return 2;
}

} // namespace

int WindowsVersionClassOf(const OSVERSIONINFOA& info) {
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return 1;
    case VER_PLATFORM_WIN32_NT:
        return NtClass(info.dwMajorVersion, info.dwMinorVersion);
    default:
        return WindowsFamilyClass(info.dwMajorVersion, info.dwMinorVersion);
    }
}

int GetWindowsVersionClass() {
    // Only the UI thread asks, but the answer is a plain word any thread may read.
    static std::atomic<int> known{0};
    // No class is 0, so 0 can stand for "not known yet"; threads that race here store the same
    // answer.
    if (int kept = known.load(std::memory_order_relaxed); kept != 0) {
        return kept;
    }
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    // GetVersionExA fails unless the size is set beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) {
        return 0; // asked again next time
    }
    int answer = WindowsVersionClassOf(info);
    known.store(answer, std::memory_order_relaxed);
    return answer;
}
