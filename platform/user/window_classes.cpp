/*
 * Keeps the table of window classes that creation draws on. Registration copies the caller's
 * struct into an immutable shared record, and lookups hand out shared pointers to it, so a window
 * keeps its class even after the name is unregistered. One mutex guards both the table and the
 * atom counter.
 */
#include "platform/user/window_classes.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/user/window_api.h"

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace {

struct ClassRegistry {
    std::mutex lock;
    // Keyed by the lower-cased name, so "Edit" and "EDIT" meet at "edit"; the record keeps the
    // spelling it was registered with.
    std::map<std::string, std::pair<ATOM, std::shared_ptr<const WindowClass>>> byName;
    ATOM nextAtom = 0xC000;
};

ClassRegistry& Registry() {
    static ClassRegistry registry;
    return registry;
}

// The caller must hold the lock. UnregisterClassA calls this directly because going through
// FindWindowClass would lock the non-recursive mutex twice.
std::shared_ptr<const WindowClass> FindLocked(ClassRegistry& registry, LPCSTR nameOrAtom) {
    if (nameOrAtom == nullptr) {
        return nullptr;
    }
    // An atom is a small integer in the pointer's place and must not be dereferenced; the map has
    // no index by atom, so this scans it.
    if (IS_INTRESOURCE(nameOrAtom)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(nameOrAtom));
        for (auto& [key, entry] : registry.byName) {
            if (entry.first == atom) {
                return entry.second;
            }
        }
        return nullptr;
    }
    auto found = registry.byName.find(LowerCase(nameOrAtom));
    return found == registry.byName.end() ? nullptr : found->second.second;
}

} // namespace

std::string LowerCase(const char* text) {
    std::string lower;
    for (const char* p = text; *p; ++p) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the unsigned cast.
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    }
    return lower;
}

bool EqualNoCase(const std::string& a, const char* b) {
    return LowerCase(a.c_str()) == LowerCase(b);
}

std::shared_ptr<const WindowClass> FindWindowClass(LPCSTR nameOrAtom) {
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    return FindLocked(registry, nameOrAtom);
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    // The integer test has to come before the read of the first character, since an atom is not a
    // readable address.
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpszClassName[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto entry = std::make_shared<WindowClass>();
    entry->name = windowClass->lpszClassName;
    entry->style = windowClass->style;
    entry->procedure = windowClass->lpfnWndProc;
    entry->classExtra = windowClass->cbClsExtra;
    // A negative count becomes 0 because MakeWindow converts it to size_t, where -1 would be an
    // enormous allocation.
    entry->windowExtra = windowClass->cbWndExtra < 0 ? 0 : windowClass->cbWndExtra;
    entry->instance = windowClass->hInstance;
    entry->icon = windowClass->hIcon;
    entry->cursor = windowClass->hCursor;
    entry->background = windowClass->hbrBackground;
    if (windowClass->lpszMenuName && !IS_INTRESOURCE(windowClass->lpszMenuName)) {
        entry->menuName = windowClass->lpszMenuName;
    }
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    std::string key = LowerCase(windowClass->lpszClassName);
    if (registry.byName.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ATOM atom = registry.nextAtom++;
    registry.byName.emplace(key, std::make_pair(atom, std::move(entry)));
    return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto found = FindLocked(registry, className);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // className may have been an atom, so the key is rebuilt from the record's own name. The found
    // pointer keeps that record alive through the erase.
    registry.byName.erase(LowerCase(found->name.c_str()));
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* windowClass) {
    auto found = FindWindowClass(className);
    if (!found || windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    windowClass->style = found->style;
    windowClass->lpfnWndProc = found->procedure;
    windowClass->cbClsExtra = found->classExtra;
    windowClass->cbWndExtra = found->windowExtra;
    windowClass->hInstance = found->instance;
    windowClass->hIcon = found->icon;
    windowClass->hCursor = found->cursor;
    windowClass->hbrBackground = found->background;
    windowClass->lpszMenuName = nullptr;
    // The registry keeps the class alive, so its name outlives the call.
    windowClass->lpszClassName = found->name.c_str();
    return TRUE;
}
