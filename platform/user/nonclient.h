#pragma once

// The frame the layer draws around windows: its thickness by style, the caption and its
// buttons, and hit-testing over it. One set of rules serves WM_NCCALCSIZE, WM_NCHITTEST and
// WM_NCPAINT, so what is drawn is what is hit.
//
//   style                                   border   caption
//   WS_THICKFRAME                           4        SM_CYCAPTION when WS_CAPTION is whole
//   WS_DLGFRAME or WS_EX_DLGMODALFRAME      3        (WS_EX_TOOLWINDOW: SM_CYSMCAPTION)
//   WS_BORDER alone                         1
//   WS_EX_CLIENTEDGE adds 2, WS_EX_STATICEDGE adds 1 inside the border; a top-level window
//   with a menu has a SM_CYMENU menu bar under the caption.

#include "platform/user/window_object.h"

struct FrameLayout {
    int border = 0; // outer frame on every side
    int edge = 0;   // client or static edge inside it
    int captionHeight = 0;
    int menuHeight = 0;
    RECT caption{}; // window coordinates; empty without a caption
    RECT menuBar{};
    RECT iconButton{}; // the system menu icon
    RECT minimizeButton{};
    RECT closeButton{};
};

FrameLayout ComputeFrame(const Window& window, const RECT& windowRect);
LRESULT NonClientHitTest(const Window& window, POINT screen);
