#include "platform/base/module_path.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"

#include <climits>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The program's own module handle: any fixed non-null value works, since it only has to be
// recognised again.
HMODULE OwnModule() {
    return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x400000));
}

// Once a package upgrade has replaced the program's file while it runs, the kernel names the
// old file "PATH (deleted)". PATH is where the program is installed and where its new version
// now lives, so that is the path to report: an autostart entry written then must start it. A
// file really called "PATH (deleted)" keeps its name only when it is the running program
// itself, never because some other file happens to be there.
ssize_t WithoutDeletedMark(char* path, ssize_t length) {
    constexpr std::string_view kMark = " (deleted)";
    std::string_view text(path, static_cast<std::size_t>(length));
    if (text.size() <= kMark.size() || !text.ends_with(kMark)) {
        return length;
    }
    struct stat named {};
    struct stat running {};
    if (stat(path, &named) == 0 && stat("/proc/self/exe", &running) == 0 &&
        named.st_dev == running.st_dev && named.st_ino == running.st_ino) {
        return length;
    }
    auto shorter = static_cast<ssize_t>(text.size() - kMark.size());
    path[shorter] = '\0';
    return shorter;
}
} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr) {
        return OwnModule();
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module != nullptr && module != OwnModule()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    path[length] = '\0';
    length = WithoutDeletedMark(path, length);
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    auto needed = static_cast<DWORD>(length);
    if (needed < size) {
        std::memcpy(buffer, path, needed);
        buffer[needed] = '\0';
        return needed;
    }
    std::memcpy(buffer, path, size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
