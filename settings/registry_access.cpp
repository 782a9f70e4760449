#include "settings/registry_access.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/registry/registry.h"

#include <array>

namespace {

constexpr DWORD kReadBufferSize = 260;

bool Failed(LONG code) {
    SetLastError(static_cast<DWORD>(code));
    return false;
}

} // namespace

bool CreateRegistryKey(HKEY root, const char* subKey) {
    HKEY key = nullptr;
    DWORD disposition = 0;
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
    DWORD size = kReadBufferSize;
    code = RegQueryValueExA(key, valueName, nullptr, nullptr, buffer.data(), &size);
    RegCloseKey(key);
    if (code != ERROR_SUCCESS) {
        return Failed(code);
    }
    std::size_t length = 0;
    while (length < size && buffer[length] != 0) {
        ++length;
    }
    text.assign(reinterpret_cast<const char*>(buffer.data()), length);
    return true;
}

bool WriteRegistryString(HKEY root, const char* subKey, const char* valueName,
                         const std::string& text) {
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
    code = RegDeleteValueA(key, valueName);
    RegCloseKey(key);
    return code == ERROR_SUCCESS || Failed(code);
}
