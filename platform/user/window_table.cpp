#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/display_driver.h"
#include "platform/user/window_object.h"
#include "platform/user/z_order.h"

#include <cassert>
#include <mutex>
#include <unordered_map>

namespace {

// Handles are numbers that are never reused, so a stale handle never names a new window.
struct WindowTable {
    std::mutex lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<Window>> windows;
    UINT_PTR next = 0x10010;
};

// Lives as long as the process: a program may end with exit() from inside a handler while
// its windows exist, and their objects must not go away under the static destructors that
// run then (nor leave what the windows own unreachable).
WindowTable& Table() {
    static WindowTable& table = *new WindowTable;
    return table;
}

std::shared_ptr<Window> MakeDesktop() {
    auto desktop = std::make_shared<Window>();
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = "#32769";
    windowClass->system = true;
    desktop->windowClass = windowClass;
    desktop->style = 0x10000000u | 0x04000000u | 0x02000000u; // visible, clipping
    SIZE screen = Display().ScreenSize();
    desktop->windowRect = RECT{0, 0, screen.cx, screen.cy};
    desktop->clientRect = desktop->windowRect;
    desktop->created = true;
    desktop->parent = nullptr;
    RegisterWindowObject(desktop);
    return desktop;
}

} // namespace

#ifndef NDEBUG
void AssertOwnerThread(const Window& window) {
    assert((window.threadId == 0 || window.threadId == GetCurrentThreadId()) &&
           "a window's fields change only on its own thread");
}
#endif

std::shared_ptr<Window> FindWindowObject(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.windows.find(reinterpret_cast<UINT_PTR>(window));
    return found == table.windows.end() ? nullptr : found->second;
}

std::shared_ptr<Window> CheckWindow(HWND window) {
    auto found = FindWindowObject(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return found;
}

HWND RegisterWindowObject(const std::shared_ptr<Window>& window) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    UINT_PTR value = table.next;
    table.next += 4;
    window->handle = reinterpret_cast<HWND>(value);
    table.windows.emplace(value, window);
    return window->handle;
}

void UnregisterWindowObject(HWND window) {
    std::shared_ptr<Window> released;
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.windows.find(reinterpret_cast<UINT_PTR>(window));
    if (found != table.windows.end()) {
        released = std::move(found->second);
        table.windows.erase(found);
    }
}

Window& DesktopWindow() {
    static std::shared_ptr<Window> desktop = MakeDesktop();
    return *desktop;
}

bool IsDesktop(HWND window) {
    return window != nullptr && window == DesktopWindow().handle;
}

int RectWidth(const RECT& rect) {
    return rect.right - rect.left;
}

int RectHeight(const RECT& rect) {
    return rect.bottom - rect.top;
}
