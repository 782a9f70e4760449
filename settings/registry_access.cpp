/*
 * Turns the registry's result codes into a bool plus a last error, and asks for write access only
 * where a look with read access has not already settled the matter. Failures pass through one
 * small helper, which stores the code where a caller can fetch it with GetLastError and hand it on
 * to be explained on stderr. No key handle outlives the call that opened it.
 */
#include "settings/registry_access.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/registry/registry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kReadBufferSize = 260;

// The result is false in every case, so a caller can store the code and leave in one statement. In
// "code == ERROR_SUCCESS || Failed(code)" it runs only on failure.
bool Failed(LONG code) {
    SetLastError(static_cast<DWORD>(code));
    return false;
}

// True when the value already holds the text and its terminating zero, so writing it again
// would change nothing.
bool HoldsText(HKEY root, const char* subKey, const char* valueName, const std::string& text) {
    HKEY key = nullptr;
    // A key that cannot be opened counts as not holding the text. The writer then makes its own
    // attempt, and the code of that attempt is the one its caller sees.
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    // The buffer has exactly the size of a match: for "500" that is four bytes, three digits and
    // the zero. A longer stored value does not fit and makes the query fail, a shorter one comes
    // back with a smaller size, and both count as different.
    std::vector<BYTE> held(text.size() + 1);
    DWORD size = static_cast<DWORD>(held.size());
    LONG code = RegQueryValueExA(key, valueName, nullptr, nullptr, held.data(), &size);
    RegCloseKey(key);
    return code == ERROR_SUCCESS && size == held.size() &&
           std::equal(text.begin(), text.end(), held.begin()) && held.back() == 0;
}

} // namespace

bool CreateRegistryKey(HKEY root, const char* subKey) {
    HKEY key = nullptr;
    // A key that is already there needs no write, so a store the user may only read (or a
    // full disk) does not fail for it.
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return true;
    }
    DWORD disposition = 0;
    // This also succeeds when the key has appeared since the look above. The disposition would
    // tell a new key from an old one, but callers are not told the difference.
    LONG code = RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                nullptr, &key, &disposition);
    if (code != ERROR_SUCCESS) {
        return Failed(code);
    }
    RegCloseKey(key);
    return true;
}

bool ReadRegistryString(HKEY root, const char* subKey, const char* valueName, std::string& text) {
    HKEY key = nullptr;
    LONG code = RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
    if (code != ERROR_SUCCESS) {
        return Failed(code);
    }
    std::array<BYTE, kReadBufferSize> buffer{};
    // Goes in as the room in the buffer and comes back as the number of bytes stored, which bounds
    // the scan below.
    DWORD size = kReadBufferSize;
    code = RegQueryValueExA(key, valueName, nullptr, nullptr, buffer.data(), &size);
    RegCloseKey(key);
    if (code != ERROR_SUCCESS) {
        return Failed(code);
    }
    std::size_t length = 0;
    // The size test must come first: with a full 260 bytes and no zero among them, buffer[260]
    // would lie outside the array. The bytes of "500" with their zero give size 4 and length 3.
    while (length < size && buffer[length] != 0) {
        ++length;
    }
    text.assign(reinterpret_cast<const char*>(buffer.data()), length);
    return true;
}

bool WriteRegistryString(HKEY root, const char* subKey, const char* valueName,
                         const std::string& text) {
    if (HoldsText(root, subKey, valueName, text)) {
        return true;
    }
    HKEY key = nullptr;
    LONG code = RegOpenKeyExA(root, subKey, 0, KEY_WRITE, &key);
    if (code != ERROR_SUCCESS) {
        return Failed(code);
    }
    // c_str() carries the terminating zero that the stored length counts.
    code = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return code == ERROR_SUCCESS || Failed(code);
}

bool DeleteRegistryValue(HKEY root, const char* subKey, const char* valueName) {
    HKEY key = nullptr;
    LONG code = RegOpenKeyExA(root, subKey, 0, KEY_SET_VALUE, &key);
    if (code != ERROR_SUCCESS) {
        return Failed(code);
    }
    // A value that is not there gives a failure code like any other; a caller that only wants it
    // gone can ignore the result.
    code = RegDeleteValueA(key, valueName);
    RegCloseKey(key);
    return code == ERROR_SUCCESS || Failed(code);
}

// The code comes in as an argument, so whatever the calls made here do to the thread's last error
// cannot change the reason printed.
void ExplainRegistryFailure(const char* message, HKEY root, const char* subKey,
                            const char* valueName, DWORD code) {
    std::string where = RegistryLocation(root, subKey, valueName);
    if (where.empty()) {
        where = "the registry (no configuration folder is known)";
    }
    std::fprintf(stderr, "veltrane: %s: %s: %s\n", message, where.c_str(),
                 DescribeRegistryCode(code));
}

// The texts are string literals, so the pointer stays valid and the caller frees nothing.
const char* DescribeRegistryCode(DWORD code) {
    switch (static_cast<LONG>(code)) {
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    case ERROR_DISK_FULL:
        return "no space left on the device";
    case ERROR_FILE_NOT_FOUND:
        return "not found";
    case ERROR_PATH_NOT_FOUND:
        return "no configuration folder";
    case ERROR_INVALID_NAME:
        return "name not allowed";
    case ERROR_INVALID_DATA:
        return "a path the desktop could not start (it holds '%' or is not UTF-8)";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "out of memory";
    case ERROR_CANTOPEN:
        return "cannot be opened";
    case ERROR_CANTREAD:
        return "cannot be read";
    case ERROR_CANTWRITE:
        return "cannot be written";
    default:
        return "failed";
    }
}
