#pragma once

// Input as a display backend reports it, before the layer routes it: pointer positions in
// screen coordinates, buttons, virtual keys, and mouse events on tray icons. The layer turns
// each into window messages on the UI thread, in the order received (hit-testing, capture,
// activation, double-clicks, mouse tracking, focus). The desktop's own focus changes come as
// Activate (a window of ours was made the active one from outside, e.g. by the window manager)
// and Deactivate (the keyboard went to another program). TrayHover says the pointer is on a
// tray icon at `screen` (it came onto it or moved there), TrayLeave that it left the icon; a
// host reports them whether or not the icon has a callback message, for the icon's tooltip.
// ButtonLost says a button the layer saw pressed is up, its release having gone elsewhere (a
// window manager's move, another program after a grab ended): the key state follows and no
// window hears of it.

#include "platform/base/tick_count.h"
#include "platform/base/win_types.h"

struct RawInputEvent {
    enum class Kind {
        MouseMove,
        ButtonDown,
        ButtonUp,
        KeyDown,
        KeyUp,
        TrayMouse,
        Activate,
        Deactivate,
        TrayHover,
        TrayLeave,
        ButtonLost
    };
    enum class Button { Left, Right, Middle };

    Kind kind = Kind::MouseMove;
    POINT screen{0, 0};
    Button button = Button::Left;
    UINT virtualKey = 0;
    DWORD time = 0; // ms; 0 takes the current tick count
    // TrayMouse, TrayHover, TrayLeave: the icon; TrayMouse: the mouse message (WM_LBUTTONDOWN...)
    // it saw and the callback message that carries it (0: the owner hears nothing).
    HWND trayOwner = nullptr;
    UINT trayId = 0;
    UINT trayMessage = 0;
    UINT trayCallback = 0;
    // Activate: the top-level window.
    HWND window = nullptr;
};

// Thread-safe: queues the event and wakes the thread that handles input.
void DeliverRawInput(const RawInputEvent& event);
