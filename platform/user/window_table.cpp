#include "platform/base/error_codes.h"
#include "platform/base/handle_table.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/display_driver.h"
#include "platform/user/window_object.h"
#include "platform/user/z_order.h"

#include <cassert>

namespace {

using WindowTable = HandleTable<HWND, Window>;

// Lives as long as the process: a program may end with exit() from inside a handler while
// its windows exist, and their objects must not go away under the static destructors that
// run then (nor leave what the windows own unreachable).
WindowTable& Table() {
    static WindowTable& table = *new WindowTable(HandleKind::Window);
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
    return Table().Find(window);
}

std::shared_ptr<Window> CheckWindow(HWND window) {
    auto found = FindWindowObject(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return found;
}

HWND RegisterWindowObject(const std::shared_ptr<Window>& window) {
    return Table().Insert(window, [&](HWND handle) { window->handle = handle; });
}

void UnregisterWindowObject(HWND window) {
    // The window's object may die here, outside the table's lock.
    Table().Remove(window);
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
