/*
 * Maps an X key symbol to a virtual key, by offset within the runs of letters, digits and function
 * keys, and by a linear table search for the rest.
 */
#include "platform/display/x11/x11_keys.h"

#include "platform/user/virtual_keys.h"

#include <iterator>

namespace {

struct KeyPair {
    KeySym symbol;
    UINT virtualKey;
};

// Left and right modifiers share one virtual key, as do Return and keypad Enter, so the mapping
// cannot be reversed. The first match wins, so a second entry for a symbol would have no effect.
constexpr KeyPair kNamedKeys[] = {
    {XK_BackSpace, VK_BACK},  {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},   {XK_KP_Enter, VK_RETURN},   {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},   {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},      {XK_Alt_R, VK_MENU},        {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},     {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_End, VK_END},         {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},           {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},   {XK_Delete, VK_DELETE},     {XK_Caps_Lock, VK_CAPITAL},
    {XK_semicolon, VK_OEM_1}, {XK_equal, VK_OEM_PLUS},    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},
};

} // namespace

UINT VirtualKeyFromKeySym(KeySym symbol) {
    // Letter virtual keys are the upper-case ASCII codes: XK_c is 2 past XK_a and gives 'C'.
    if (symbol >= XK_a && symbol <= XK_z) {
        return static_cast<UINT>('A' + (symbol - XK_a));
    }
    if (symbol >= XK_A && symbol <= XK_Z) {
        return static_cast<UINT>(symbol);
    }
    if (symbol >= XK_0 && symbol <= XK_9) {
        return static_cast<UINT>(symbol);
    }
    // Keypad digits become the main row's digits, so XK_KP_5 gives '5' and callers cannot tell the
    // two apart.
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9) {
        return static_cast<UINT>('0' + (symbol - XK_KP_0));
    }
    // F13 and above miss this range and the table, so they end at 0.
    if (symbol >= XK_F1 && symbol <= XK_F12) {
        return static_cast<UINT>(VK_F1 + (symbol - XK_F1));
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.symbol == symbol) {
            return pair.virtualKey;
        }
    }
    return 0;
}
