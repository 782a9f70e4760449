#pragma once

#include "platform/registry/registry.h"

#include <optional>
#include <string>

// Small conveniences over the calls under test, so that each test reads as what it checks.
inline LONG SetText(HKEY key, const char* name, const std::string& bytes) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
}

// The value's bytes, or nothing when the query fails.
inline std::optional<std::string> GetBytes(HKEY key, const char* name) {
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) != 0) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()),
                         &size) != 0) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

inline LONG CreateKey(HKEY root, const char* path, HKEY& key, DWORD* disposition = nullptr) {
    return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &key, disposition);
}

// Closes the key when the test leaves its scope.
class KeyCloser {
public:
    explicit KeyCloser(HKEY& key) : m_key(key) {}
    ~KeyCloser() {
        if (m_key != nullptr) {
            RegCloseKey(m_key);
        }
    }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

private:
    HKEY& m_key;
};
