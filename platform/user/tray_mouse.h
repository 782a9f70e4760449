#pragma once

#include "platform/base/win_types.h"
#include "platform/user/double_click_pairer.h"

#include <cstdint>
#include <vector>

// The mouse messages a notification-area icon's owner receives, in the order the original
// system sends them, made from what a tray host reports. The layer's Shell_NotifyIconA turns
// each into its WM_* value (LeftDown is WM_LBUTTONDOWN, LeftDoubleClick WM_LBUTTONDBLCLK, ...)
// and posts the callback message with the icon id.
enum class TrayMouseMessage {
    Move,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    MiddleDown,
    MiddleUp,
    MiddleDoubleClick,
};

// The window message an owner receives for it (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...).
UINT MouseMessageOf(TrayMouseMessage message);

// A pointer event on an icon that the host lets us see whole (an XEmbed window of ours):
// button 1 left, 2 middle, 3 right; time in milliseconds on the server's clock, which wraps.
struct TrayPointerInput {
    enum class Kind { Press, Release, Move };
    Kind kind = Kind::Move;
    unsigned int button = 0;
    int x = 0;
    int y = 0;
    std::uint32_t timeMs = 0;
};

// Turns presses into downs, ups and double-clicks as the original system does: a press that
// pairs with the one before it (double_click_pairer.h) is a double-click instead of a down.
// Wheel buttons and others give nothing.
class CTrayMouseTranslator {
public:
    std::vector<TrayMouseMessage> Translate(const TrayPointerInput& input);

    // Hosts that only say what the user meant (StatusNotifierItem) get the whole gesture:
    // Activate is the double-click the program waits for, ContextMenu the right click and
    // SecondaryActivate the middle click.
    static std::vector<TrayMouseMessage> ForActivate();
    static std::vector<TrayMouseMessage> ForContextMenu();
    static std::vector<TrayMouseMessage> ForSecondaryActivate();

private:
    DoubleClickPairer m_clicks;
};
