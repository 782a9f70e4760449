#pragma once

// The layer's record of a window and of a window class. A window's fields belong to its
// thread; the handle table (FindWindowObject) may be asked from any thread. Other threads
// reach a window through its queue (posts, sends, invalidations), and read only what is fixed
// at creation (handle, thread, queue, class).

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/user_structs.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ThreadQueue;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool system = false; // registered by the layer itself
};

struct Window {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::shared_ptr<ThreadQueue> queue;
    std::shared_ptr<const WindowClass> windowClass;

    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::string text;
    std::vector<unsigned char> extraBytes;
    std::vector<std::pair<std::string, HANDLE>> properties;

    HWND parent = nullptr; // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // topmost first
    HWND lastActivePopup = nullptr;

    // Window rectangle in the parent's client coordinates (screen coordinates for top-level
    // windows); client rectangle relative to the window's top-left corner.
    RECT windowRect{};
    RECT clientRect{};
    bool minimized = false;
    bool activeFrame = false; // as WM_NCACTIVATE last said
    bool redrawEnabled = true;

    // What needs painting, in window coordinates: the update region (client part) and
    // whether the frame and background still need their turn.
    Region update;
    bool erasePending = false;
    bool framePending = false;
    std::optional<Region> shape; // window coordinates

    // Top-level windows own the pixels of their whole tree.
    std::shared_ptr<Surface> surface;
    bool surfaceShown = false;

    bool created = false;    // WM_CREATE has been answered
    bool destroying = false; // DestroyWindow is under way
};

// Debug builds stop when a window's fields are about to change on a thread other than its
// own; the desktop, which belongs to no thread, is exempt.
#ifdef NDEBUG
inline void AssertOwnerThread(const Window&) {}
#else
void AssertOwnerThread(const Window& window);
#endif

std::shared_ptr<Window> FindWindowObject(HWND window);
// The window, if it exists; sets ERROR_INVALID_WINDOW_HANDLE otherwise.
std::shared_ptr<Window> CheckWindow(HWND window);
// Gives the window its handle (null when the table is full); the handle is in
// window->handle before any other thread can find the window by it.
HWND RegisterWindowObject(const std::shared_ptr<Window>& window);
void UnregisterWindowObject(HWND window);
// The desktop window: parent of every top-level window, covering the screen.
Window& DesktopWindow();
bool IsDesktop(HWND window);

int RectWidth(const RECT& rect);
int RectHeight(const RECT& rect);
