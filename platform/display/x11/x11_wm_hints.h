#pragma once

// What a window manager is told about a top-level surface. The layer draws every caption and
// frame itself, so windows ask for no decoration; the rest says how each window behaves on a
// desktop (taskbar, stacking over its owner, staying above, its name and icon).

#include "platform/display/x11/x11_connection.h"
#include "platform/gdi/surface.h"

#include <string>
#include <vector>

struct X11WindowRole {
    bool popup = false;   // menus and tooltips: override-redirect, not managed at all
    bool tool = false;    // WS_EX_TOOLWINDOW: no taskbar entry
    bool topmost = false; // kept above the other windows
    bool appWindow = false;
    Window transientFor = 0; // the owner's X window, or 0
};

void ApplyWindowManagerHints(const X11Connection& x, Window window, const X11WindowRole& role,
                             int x0, int y0, int width, int height);
// Position hints again after a move, so that a window manager keeps the layer's placement.
void SetPlacementHints(const X11Connection& x, Window window, int x0, int y0, int width,
                       int height);
void SetWindowTitle(const X11Connection& x, Window window, const std::string& utf8);
// _NET_WM_ICON from pictures with alpha in the top byte (the layer's pixel layout); none
// removes it.
void SetWindowIcon(const X11Connection& x, Window window, const std::vector<Surface>& icons);
// Asks the window manager to activate a window (a pager-style request with a timestamp).
void RequestActivation(const X11Connection& x, Window window, Time time);
// Hands an interactive move to the window manager: from a press of the first button at the
// given root position, or from the keyboard. Releases the client's pointer and keyboard grabs
// first, as the manager needs them.
void RequestInteractiveMove(const X11Connection& x, Window window, bool keyboard, int rootX,
                            int rootY);
// Whether a running EWMH window manager lists `feature` in _NET_SUPPORTED; a manager that
// has gone leaves its list behind, so its check window must still be there.
bool ManagerSupports(const X11Connection& x, Atom feature);
