#pragma once

// Default handling that lives beside its subsystem: the modal loops of the frame (moving a
// window by its caption, pressing a caption button) and the painting messages.

#include "platform/user/user_structs.h"

// SC_MOVE: a drag by the caption (SC_MOVE + HTCAPTION, the left button held at `at`) or the
// system menu's Move. The window manager runs the move where the display has one that does;
// otherwise the layer moves the window while the left button stays down.
void BeginMove(HWND window, WPARAM command, POINT at);
// Moves the window with the mouse until the left button is released.
void RunMoveLoop(HWND window, POINT start);
// Tracks a pressed caption button until release; true when released over the same button.
bool TrackCaptionButton(HWND window, LRESULT button, POINT start);
// WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_PRINT, WM_PRINTCLIENT and the colour requests.
LRESULT DefPaintMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
