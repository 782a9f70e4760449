/*
 * Maps what a tray host reports to the mouse messages an icon's owner expects. Translate handles
 * pointer events one at a time and pairs presses through m_clicks, so it must see them in order;
 * the static methods make up whole gestures for hosts that report only an intent. MouseMessageOf
 * gives the window message for each result.
 */
#include "platform/user/tray_mouse.h"

#include "platform/user/messages.h"

namespace {

struct ButtonMessages {
    TrayMouseMessage down;
    TrayMouseMessage up;
    TrayMouseMessage doubleClick;
};

// False for a button other than 1 to 3, with messages left as it was.
bool MessagesFor(unsigned int button, ButtonMessages& messages) {
    switch (button) {
    case 1:
        messages = {TrayMouseMessage::LeftDown, TrayMouseMessage::LeftUp,
                    TrayMouseMessage::LeftDoubleClick};
        return true;
    case 2:
        messages = {TrayMouseMessage::MiddleDown, TrayMouseMessage::MiddleUp,
                    TrayMouseMessage::MiddleDoubleClick};
        return true;
    case 3:
        messages = {TrayMouseMessage::RightDown, TrayMouseMessage::RightUp,
                    TrayMouseMessage::RightDoubleClick};
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<TrayMouseMessage> CTrayMouseTranslator::Translate(const TrayPointerInput& input) {
    // A move leaves the click pairing untouched.
    if (input.kind == TrayPointerInput::Kind::Move) {
        return {TrayMouseMessage::Move};
    }
    ButtonMessages messages{};
    if (!MessagesFor(input.button, messages)) {
        return {};
    }
    if (input.kind == TrayPointerInput::Kind::Release) {
        return {messages.up};
    }
    // Two left clicks that pair come out as LeftDown, LeftUp, LeftDoubleClick, LeftUp: the second
    // press replaces its down, and each release still gives an up.
    if (m_clicks.Pairs(input.button, input.timeMs, POINT{input.x, input.y})) {
        return {messages.doubleClick};
    }
    return {messages.down};
}

std::vector<TrayMouseMessage> CTrayMouseTranslator::ForActivate() {
    // The same four messages as two paired real clicks, since a double-click message follows a
    // full click.
    return {TrayMouseMessage::LeftDown, TrayMouseMessage::LeftUp, TrayMouseMessage::LeftDoubleClick,
            TrayMouseMessage::LeftUp};
}

std::vector<TrayMouseMessage> CTrayMouseTranslator::ForContextMenu() {
    return {TrayMouseMessage::RightDown, TrayMouseMessage::RightUp};
}

std::vector<TrayMouseMessage> CTrayMouseTranslator::ForSecondaryActivate() {
    return {TrayMouseMessage::MiddleDown, TrayMouseMessage::MiddleUp};
}

UINT MouseMessageOf(TrayMouseMessage message) {
    switch (message) {
    case TrayMouseMessage::Move:
        return WM_MOUSEMOVE;
    case TrayMouseMessage::LeftDown:
        return WM_LBUTTONDOWN;
    case TrayMouseMessage::LeftUp:
        return WM_LBUTTONUP;
    case TrayMouseMessage::LeftDoubleClick:
        return WM_LBUTTONDBLCLK;
    case TrayMouseMessage::RightDown:
        return WM_RBUTTONDOWN;
    case TrayMouseMessage::RightUp:
        return WM_RBUTTONUP;
    case TrayMouseMessage::RightDoubleClick:
        return WM_RBUTTONDBLCLK;
    case TrayMouseMessage::MiddleDown:
        return WM_MBUTTONDOWN;
    case TrayMouseMessage::MiddleUp:
        return WM_MBUTTONUP;
    case TrayMouseMessage::MiddleDoubleClick:
        return WM_MBUTTONDBLCLK;
    }
    // Reached only by a value outside the enumerators, since the switch has no default and covers
    // all ten.
    return WM_MOUSEMOVE;
}
