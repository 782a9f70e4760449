#pragma once

// A device context on a window's client area for one scope: what a control or the dialog
// manager paints with, in answer to WM_PAINT or to show a change at once. The context draws
// into the top-level window's surface, clipped to the client area and to every ancestor's,
// and hands the touched pixels to the display when the scope ends.
//
// This is the one place the controls and dialogs depend on how the window layer gives out
// contexts, so that a change there is a change here only.

#include "platform/base/win_types.h"

class ClientContext {
public:
    enum class Purpose { Paint, Update };

    ClientContext(HWND window, Purpose purpose);
    ~ClientContext();
    ClientContext(const ClientContext&) = delete;
    ClientContext& operator=(const ClientContext&) = delete;

    // Null when the window has nothing to draw into (hidden, destroyed, no surface).
    HDC Dc() const { return m_dc; }
    const RECT& Client() const { return m_client; }

private:
    HWND m_window;
    HWND m_root = nullptr;
    HDC m_dc = nullptr;
    RECT m_client{};
    RECT m_damage{}; // surface coordinates
};
