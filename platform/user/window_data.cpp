/*
 * Reads and writes what a window carries: its numbered values, class data, text, named properties,
 * menu and parent. Numbered access passes through one reader and one writer, which share the
 * bounds test for extra bytes. Text is left to the window procedure by message, while properties
 * sit in a list on the window and are also published to the display for top-level windows. The
 * setters for window values refuse or assert against calls from a thread other than the owner's.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/foreign_windows.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_classes.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The index is a byte offset, and a whole LONG_PTR must fit behind it. With 12 extra bytes and
// 8-byte values, 4 fits (4 + 8 = 12) and 5 does not. The sign test comes first because -4
// converted to size_t plus 8 would wrap round to 4 and pass.
bool ExtraIndexFits(const Window& window, int index) {
    return index >= 0 &&
           static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= window.extraBytes.size();
}

// An integer name becomes text, so 42 and the string "#42" name the same property. Null also
// counts as an integer here, so callers reject it beforehand.
std::string PropertyName(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "#%u",
                      static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)));
        return buffer;
    }
    return name;
}

// Scans the list with both sides lower-cased. The iterator is good until the list next changes, so
// callers use it straight away.
auto FindProperty(Window& window, LPCSTR name) {
    std::string wanted = LowerCase(PropertyName(name).c_str());
    return std::find_if(window.properties.begin(), window.properties.end(), [&](const auto& entry) {
        return LowerCase(entry.first.c_str()) == wanted;
    });
}

// Zero is a valid stored value, so success is reported through ok and not through the result.
LONG_PTR ReadLong(const Window& window, int index, bool* ok) {
    *ok = true;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window.procedure);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window.style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window.exStyle);
    case GWL_ID:
        return window.id;
    case GWL_USERDATA:
        return window.userData;
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window.instance);
    case GWL_HWNDPARENT:
        // One index serves two fields: a child yields its parent, another window its owner.
        return reinterpret_cast<LONG_PTR>((window.style & WS_CHILD) ? window.parent : window.owner);
    default:
        break;
    }
    if (ExtraIndexFits(window, index)) {
        LONG_PTR value = 0;
        // Offsets need not be aligned for a LONG_PTR, so the value is copied bytewise instead of
        // read through a cast pointer.
        std::memcpy(&value, window.extraBytes.data() + index, sizeof value);
        return value;
    }
    *ok = false;
    return 0;
}

// Stores the value and does nothing more: no message is sent and nothing is repainted or measured
// again. A caller that changes frame styles has to follow up with a frame change, as SetMenu does.
bool WriteLong(Window& window, int index, LONG_PTR value) {
    AssertOwnerThread(window);
    switch (index) {
    case GWL_WNDPROC:
        window.procedure = reinterpret_cast<WNDPROC>(value);
        return true;
    case GWL_STYLE:
        window.style = static_cast<DWORD>(value);
        return true;
    case GWL_EXSTYLE:
        window.exStyle = static_cast<DWORD>(value);
        return true;
    case GWL_ID:
        window.id = value;
        return true;
    case GWL_USERDATA:
        window.userData = value;
        return true;
    case GWL_HINSTANCE:
        window.instance = reinterpret_cast<HINSTANCE>(value);
        return true;
    case GWL_HWNDPARENT:
        // A child's parent cannot be changed this way, because the children lists of both parents
        // would have to change too; SetParent does that.
        if (!(window.style & WS_CHILD)) {
            window.owner = reinterpret_cast<HWND>(value);
            return true;
        }
        return false;
    default:
        break;
    }
    if (ExtraIndexFits(window, index)) {
        std::memcpy(window.extraBytes.data() + index, &value, sizeof value);
        return true;
    }
    return false;
}

} // namespace

LONG_PTR GetWindowLongA(HWND handle, int index) {
    auto window = CheckWindow(handle);
    if (!window) {
        return 0;
    }
    bool ok = false;
    // On a bad index the value is 0, so the last error is what sets it apart from a stored 0.
    LONG_PTR value = ReadLong(*window, index, &ok);
    if (!ok) {
        SetLastError(ERROR_INVALID_INDEX);
    }
    return value;
}

LONG_PTR SetWindowLongA(HWND handle, int index, LONG_PTR value) {
    auto window = CheckWindow(handle);
    if (!window) {
        return 0;
    }
    // Reports a foreign thread as an error before WriteLong's assertion can be reached.
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    bool ok = false;
    // The old value has to be read before it is overwritten. Reading also rejects unknown indexes;
    // the one index that reads but may not write is a child's GWL_HWNDPARENT, which fails with the
    // same error.
    LONG_PTR previous = ReadLong(*window, index, &ok);
    if (!ok || !WriteLong(*window, index, value)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // A caller tells "previous value 0" from failure by the last error.
    SetLastError(0);
    return previous;
}

ULONG_PTR GetClassLongA(HWND handle, int index) {
    auto window = CheckWindow(handle);
    if (!window) {
        return 0;
    }
    // Uses the class record held by the window, so it works after the class is unregistered.
    // GCL_WNDPROC gives the class's procedure even when the window's own has been replaced.
    const WindowClass& windowClass = *window->windowClass;
    switch (index) {
    case GCL_STYLE:
        return windowClass.style;
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(windowClass.procedure);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(windowClass.background);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(windowClass.cursor);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(windowClass.icon);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

int GetClassNameA(HWND handle, LPSTR buffer, int size) {
    auto window = CheckWindow(handle);
    if (!window || buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::string& name = window->windowClass->name;
    // One place is kept for the terminator: "Button" with a size of 4 copies "But" and returns 3.
    // A size of 1 gives an empty string and 0.
    int copied = std::min(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

int GetDlgCtrlID(HWND handle) {
    auto window = CheckWindow(handle);
    return window ? static_cast<int>(window->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    auto window = CheckWindow(dialog);
    if (!window) {
        return nullptr;
    }
    // Looks at direct children, not deeper ones. If ids repeat, the first in the list wins, which
    // is the most recently inserted child unless the list was reordered.
    for (HWND child : window->children) {
        auto found = FindWindowObject(child);
        if (found && found->id == id) {
            return child;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!CheckWindow(window)) {
        return FALSE;
    }
    // Null text is sent as an empty string, so the procedure always receives a readable pointer
    // from here. The result is whatever it answers to WM_SETTEXT.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
    if (!CheckWindow(window) || buffer == nullptr || size <= 0) {
        return 0;
    }
    // Terminated before the send, so a procedure that ignores WM_GETTEXT leaves the caller an
    // empty string.
    buffer[0] = '\0';
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
    if (!CheckWindow(window)) {
        return 0;
    }
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetPropA(HWND handle, LPCSTR name, HANDLE value) {
    auto window = CheckWindow(handle);
    if (!window || name == nullptr) {
        return FALSE;
    }
    AssertOwnerThread(*window);
    auto found = FindProperty(*window, name);
    if (found != window->properties.end()) {
        // An existing entry keeps the spelling it was first stored under; its value alone is
        // replaced.
        found->second = value;
    } else {
        window->properties.emplace_back(PropertyName(name), value);
    }
    // Child properties stay inside the process; those of top-level windows are also handed to the
    // display, where GetPropA looks for the properties of foreign windows.
    if (IsTopLevel(*window)) {
        Display().PublishProperty(handle, PropertyName(name), value, true);
    }
    return TRUE;
}

HANDLE GetPropA(HWND handle, LPCSTR name) {
    // A foreign handle is answered from the display and never reaches the local lookup. Null
    // covers both a missing property and a failed read.
    if (std::optional<ForeignWindowId> foreign = ForeignIdOf(handle)) {
        HANDLE value = nullptr;
        return name != nullptr &&
                       Display().ReadForeignProperty(*foreign, PropertyName(name), &value)
                   ? value
                   : nullptr;
    }
    auto window = FindWindowObject(handle);
    if (!window || name == nullptr) {
        return nullptr;
    }
    auto found = FindProperty(*window, name);
    return found == window->properties.end() ? nullptr : found->second;
}

HANDLE RemovePropA(HWND handle, LPCSTR name) {
    auto window = FindWindowObject(handle);
    if (!window || name == nullptr) {
        return nullptr;
    }
    auto found = FindProperty(*window, name);
    if (found == window->properties.end()) {
        return nullptr;
    }
    AssertOwnerThread(*window);
    // The value is saved first because erasing the entry invalidates the iterator.
    HANDLE value = found->second;
    window->properties.erase(found);
    if (IsTopLevel(*window)) {
        Display().PublishProperty(handle, PropertyName(name), nullptr, false);
    }
    return value;
}

HMENU GetMenu(HWND handle) {
    auto window = FindWindowObject(handle);
    // Children have no menu bar; the argument that would name one was stored as their id.
    return window && !(window->style & WS_CHILD) ? window->menu : nullptr;
}

BOOL SetMenu(HWND handle, HMENU menu) {
    auto window = CheckWindow(handle);
    if (!window || (window->style & WS_CHILD)) {
        return FALSE;
    }
    AssertOwnerThread(*window);
    window->menu = menu;
    // The menu bar changes the frame, and with it the client area.
    SetWindowPosInternal(handle, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_FRAMECHANGED);
    return TRUE;
}

// Moves a child between parents and returns the old one; null means failure. Windows without
// WS_CHILD and a null new parent are refused. The window rectangle is left as it is, so the same
// numbers now apply under the new parent.
HWND SetParent(HWND handle, HWND newParent) {
    auto window = CheckWindow(handle);
    if (!window || !(window->style & WS_CHILD)) {
        return nullptr;
    }
    auto target = newParent ? CheckWindow(newParent) : nullptr;
    if (!target) {
        return nullptr;
    }
    AssertOwnerThread(*window);
    AssertOwnerThread(*target);
    HWND previous = window->parent;
    // The child leaves the old list before it enters the new one. If both parents are the same
    // window it is therefore listed once, moved to the front. The old parent is invalidated after
    // the removal, when the child no longer belongs to it.
    if (auto old = FindWindowObject(previous)) {
        AssertOwnerThread(*old);
        auto& siblings = old->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
        InvalidateWindowArea(*old, nullptr, true, false, true);
    }
    window->parent = newParent;
    target->children.insert(target->children.begin(), handle);
    InvalidateWindowArea(*window, nullptr, true, true, true);
    return previous;
}
