#pragma once

// What a display backend does for the layer, and nothing more: top-level surfaces (created,
// moved, resized, shown, shaped, stacked), their pixels presented, raw input handed back,
// the screen read back, and icons in the notification area. Everything else (child windows,
// the frame, painting order, focus) is the portable layer's. Portable code reaches a backend
// only through this interface; the process's one display is chosen and installed by the
// program's main (platform/display/choice knows the backends), or by a test's set-up.

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How a top-level surface should be treated by a window manager. Popups that must not be
// decorated or managed (menus, tooltips) are override-redirect on X11.
enum class SurfaceKind { Normal, Popup, Tool };

struct SurfaceDesc {
    RECT screenRect;
    SurfaceKind kind;
    bool topmost;
    std::string title;
    HWND owner = nullptr;   // an owned window stays above its owner and off the taskbar
    bool appWindow = false; // WS_EX_APPWINDOW: on the taskbar even when owned
};

// A tray icon as the display hosts it: identified by its owner window and id, drawn from a
// small picture, and answering mouse input with the owner's callback message, which the
// display reports back as a raw TrayMouse event.
struct TrayIconDesc {
    HWND owner;
    UINT id;
    UINT callbackMessage;
    Surface picture; // at the icon's own size, straight alpha in the top byte; hosts scale it
    std::string tip;
};

// A top-level window of another process of ours on the same screen, as the display names it.
using ForeignWindowId = std::uint64_t;

// One place in the screen's stacking: a window of this process or another process's.
struct ScreenWindow {
    HWND local = nullptr;
    ForeignWindowId foreign = 0;
};

// What one process may ask of another's top-level window; the owner makes the same call on
// its own window (a foreground request brings its last active popup forward too).
enum class ForeignRequest { Show = 1, Foreground = 2 };

class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;

    virtual const char* Name() const = 0;
    virtual SIZE ScreenSize() const = 0;

    virtual bool CreateSurface(HWND window, const SurfaceDesc& desc) = 0;
    virtual void DestroySurface(HWND window) = 0;
    // Moves and resizes; a resized surface's pixels are undefined until presented again.
    virtual void PlaceSurface(HWND window, const RECT& screenRect) = 0;
    virtual void ShowSurface(HWND window, bool visible) = 0;
    // A minimised window leaves the screen; a display with a window manager iconifies it.
    virtual void MinimizeSurface(HWND window) { ShowSurface(window, false); }
    // While a menu is tracked, all pointer and keyboard input goes to the layer.
    virtual void GrabInput(HWND /*window*/, bool /*grab*/) {}
    // Hands an interactive move of a shown top-level surface to the window manager: started by
    // the left button pressed at `pointer` (screen), or with `keyboard` by the keyboard. False
    // when no window manager does it for us; the layer then moves the window itself. The
    // manager's moves come back as the surface's new place, and the press's release is never
    // reported.
    virtual bool BeginManagedMove(HWND /*window*/, bool /*keyboard*/, POINT /*pointer*/) {
        return false;
    }
    // The surfaces of the layer's top-level windows, topmost first.
    virtual void RestackSurfaces(const std::vector<HWND>& topToBottom) = 0;
    // The visible shape in surface coordinates; an empty list with `shaped` false removes it.
    virtual void ShapeSurface(HWND window, bool shaped, const std::vector<RECT>& shape) = 0;
    // Copies the given rectangles (surface coordinates) of the window's pixels to the screen.
    virtual void PresentSurface(HWND window, const Surface& pixels,
                                const std::vector<RECT>& damage) = 0;
    virtual void SetSurfaceTitle(HWND window, const std::string& title) = 0;
    // The window's icon pictures (alpha in the top byte), largest first; empty removes them.
    virtual void SetSurfaceIcon(HWND /*window*/, const std::vector<Surface>& /*pictures*/) {}

    // The screen as the user sees it, clipped to the screen; false when it cannot be read.
    virtual bool ReadScreen(const RECT& area, Surface& out) = 0;

    // The pointer's shape over the layer's surfaces. System cursor ids or the layer's own,
    // whose pictures CursorPicture (cursor_picture.h) gives.
    virtual void SetCursorShape(HCURSOR cursor) = 0;

    // A backend that reads events from a file descriptor gives it here; the UI thread polls it
    // with its queue and calls PumpEvents when it is readable. -1 for none.
    virtual int EventFd() const = 0;
    // Reads pending events and hands them to the layer with DeliverRawInput.
    virtual void PumpEvents() = 0;

    // The window manager makes the surface the active window (SetForegroundWindow).
    virtual void ActivateSurface(HWND /*window*/) {}

    // Windows of other processes. A window property of a top-level window is published
    // (present false withdraws it) so that other processes can read it.
    virtual void PublishProperty(HWND /*window*/, const std::string& /*name*/, HANDLE /*value*/,
                                 bool /*present*/) {}
    // Every top-level window of ours on the screen, this process's and other processes',
    // topmost first; empty when the display shows no other process's windows.
    virtual std::vector<ScreenWindow> ScreenStacking() { return {}; }
    virtual bool ForeignWindowExists(ForeignWindowId /*window*/) { return false; }
    virtual bool ReadForeignProperty(ForeignWindowId /*window*/, const std::string& /*name*/,
                                     HANDLE* /*value*/) {
        return false;
    }
    virtual bool SendForeignRequest(ForeignWindowId /*window*/, ForeignRequest /*request*/,
                                    int /*showCommand*/) {
        return false;
    }

    // The notification area. A display without one refuses.
    virtual bool AddTrayIcon(const TrayIconDesc&) { return false; }
    virtual bool ModifyTrayIcon(const TrayIconDesc&) { return false; }
    virtual bool DeleteTrayIcon(HWND /*owner*/, UINT /*id*/) { return false; }
};

// Makes `display` the process's one display, before the first window and before any thread
// but the caller's asks for it. Installing a second, or none, is a programming error: the
// process ends with one line saying so.
void InstallDisplay(std::unique_ptr<DisplayDriver> display);
// The installed display. Asking before one is installed is a programming error: the process
// ends with one line saying so.
DisplayDriver& Display();
