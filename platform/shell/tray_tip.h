#pragma once

#include "platform/base/win_types.h"

#include <string>

// The tooltip of the icons a display hosts (the XEmbed tray, the headless strip). A bus host
// draws its own tooltip from the item's ToolTip; a display's tray shows nothing of ours but the
// icon, so the tip is a small top-level window of the layer: the tip text in the GUI font on
// the tooltip colours inside a one-pixel frame, shown once the pointer has rested on the icon
// for the double-click time, just below the pointer (above it where it would leave the
// screen). It goes when the pointer leaves the icon, a button is pressed on it (and stays away
// until the pointer comes onto the icon again) or the icon is deleted, and follows NIM_MODIFY.
// An empty tip shows nothing.
//
// One tip window serves every icon of the process. It is made at the first hover by the
// thread that routes input (the UI thread), which also runs its timer and paints it; the
// calls below may come from any thread.

// Where the tip goes: its top-left corner for a tip of the given size with the pointer at
// `pointer`, on a screen of the given size.
POINT PlaceTrayTip(SIZE tip, POINT pointer, SIZE screen);

// The tip of an icon, added or changed; a tip on show takes the new text at once.
void SetTrayTip(HWND owner, UINT id, const std::string& tip);
// The icon is gone; its tip, if shown, goes too.
void ForgetTrayTip(HWND owner, UINT id);

// The tip window while it exists (null before the first hover and after the last icon), and
// whether it is on show with which text; for tests.
HWND TrayTipWindow();
