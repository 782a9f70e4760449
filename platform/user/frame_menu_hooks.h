#pragma once

// Where the menu code plugs into the frame the layer draws: the menu bar's items, and the
// tracking of the menu bar and of the system menu when the user clicks them (or presses
// Alt+Space). The menu library registers these once; without them the bar is an empty strip
// and clicks on it do nothing.

#include "platform/base/win_types.h"

struct FrameMenuHooks {
    // Draws the bar's items into `dc` (window coordinates) within `bar`.
    void (*paintMenuBar)(HWND window, HDC dc, const RECT& bar) = nullptr;
    // Runs the menu bar from a press at `screen`.
    void (*trackMenuBar)(HWND window, POINT screen) = nullptr;
    // Opens the system menu at `screen`.
    void (*trackSystemMenu)(HWND window, POINT screen) = nullptr;
};

void SetFrameMenuHooks(const FrameMenuHooks& hooks);
FrameMenuHooks GetFrameMenuHooks();
