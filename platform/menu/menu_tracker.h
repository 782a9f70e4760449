#pragma once

// The menu loop: one modal loop on the UI thread while a menu bar, the system menu or a popup
// is in use. It takes the mouse (capture) and every key, opens and closes popup windows, and
// tells the owner what happens: WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP before each
// popup opens (high word of lParam TRUE for the system menu), WM_MENUSELECT as the selection
// moves, WM_MENUCHAR for a character that is no item's mnemonic, WM_ENTERIDLE when the queue
// runs dry, WM_EXITMENULOOP; then the chosen command.

#include "platform/menu/menu_object.h"

struct MenuTrackRequest {
    HWND owner = nullptr;
    HMENU bar = nullptr;      // the menu bar, when tracking it
    HMENU popup = nullptr;    // the popup, when tracking one
    POINT at{0, 0};           // popup: where it opens
    UINT flags = 0;           // TPM_ flags
    bool systemMenu = false;  // the popup is the window's system menu
    bool keyboard = false;    // started from the keyboard: show accelerators, select items
    int barItem = -1;         // the bar item to open first
    bool openBarPopup = true; // open that item's popup at once
    bool buttonDown = false;  // started by a press that is still held
};

struct MenuTrackResult {
    UINT command = 0;
    bool chosen = false;
    bool system = false; // the command came from the system menu
};

MenuTrackResult RunMenuLoop(const MenuTrackRequest& request);
// Ends the loop running on this thread, if any.
bool CancelMenuLoop();
