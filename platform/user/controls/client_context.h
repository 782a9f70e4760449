#pragma once

// A device context on a window's client area for one scope: what a control or the dialog
// manager paints with, in answer to WM_PAINT (a paint context over the update region) or to
// show a change at once (a window context, released at the end of the scope so that the
// pixels reach the screen).

#include "platform/base/win_types.h"
#include "platform/user/paint_api.h"

class ClientContext {
public:
    enum class Purpose { Paint, Update };

    ClientContext(HWND window, Purpose purpose);
    ~ClientContext();
    ClientContext(const ClientContext&) = delete;
    ClientContext& operator=(const ClientContext&) = delete;

    // Null when the window has nothing to draw into.
    HDC Dc() const { return m_dc; }
    const RECT& Client() const { return m_client; }

private:
    HWND m_window;
    Purpose m_purpose;
    HDC m_dc = nullptr;
    PAINTSTRUCT m_paint{};
    RECT m_client{};
};
