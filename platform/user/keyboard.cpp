/*
 * Holds one byte of state per virtual key and derives key queries and typed characters from it.
 * SetKeyDown is the only writer; CharacterForKey combines a key with the Shift, Control and Caps
 * Lock state at the time of the call, not at the time of the press. Each key is a separate atomic,
 * so other threads may read while input is being routed.
 */
#include "platform/user/keyboard.h"

#include "platform/user/input_api.h"

#include <array>
#include <atomic>

namespace {

// Bit 0x80: down; bit 0x01: toggled by every press.
std::array<std::atomic<unsigned char>, 256> g_keys{};

bool Down(UINT key) {
    return (g_keys[key & 0xFF].load(std::memory_order_relaxed) & 0x80) != 0;
}

char ShiftedDigit(UINT key) {
    // Indexed by digit: '2' gives index 2, '@'.
    static const char shifted[] = ")!@#$%^&*(";
    return shifted[key - '0'];
}

char Punctuation(UINT key, bool shift) {
    switch (key) {
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    default:
        return 0;
    }
}

} // namespace

void SetKeyDown(UINT virtualKey, bool down) {
    auto& slot = g_keys[virtualKey & 0xFF];
    unsigned char state = slot.load(std::memory_order_relaxed);
    // Toggles only on the change from up to down, so auto-repeat, which brings several downs
    // without an up, does not flip Caps Lock back and forth.
    if (down && !(state & 0x80)) {
        state ^= 0x01;
    }
    state =
        down ? static_cast<unsigned char>(state | 0x80) : static_cast<unsigned char>(state & ~0x80);
    slot.store(state, std::memory_order_relaxed);
}

bool CharacterForKey(UINT key, char* character) {
    bool shift = Down(VK_SHIFT);
    bool control = Down(VK_CONTROL);
    char result = 0;
    if (key >= 'A' && key <= 'Z') {
        bool caps = (g_keys[VK_CAPITAL].load(std::memory_order_relaxed) & 0x01) != 0;
        // Shift and Caps Lock cancel each other: with both, A gives 'a'.
        bool upper = shift != caps;
        // Control wins over case and gives the control codes 1 to 26: Ctrl+C is 3.
        result = control ? static_cast<char>(key - 'A' + 1)
                         : static_cast<char>(upper ? key : key + ('a' - 'A'));
    } else if (key >= '0' && key <= '9') {
        result = shift ? ShiftedDigit(key) : static_cast<char>(key);
    } else if (key == VK_SPACE || key == VK_RETURN || key == VK_BACK || key == VK_TAB ||
               key == VK_ESCAPE) {
        result = static_cast<char>(key == VK_RETURN ? '\r' : key);
    } else {
        result = Punctuation(key, shift);
    }
    // Zero stands for no character, as for arrow and function keys; the output is then left
    // untouched.
    if (result == 0) {
        return false;
    }
    *character = result;
    return true;
}

SHORT GetKeyState(int virtualKey) {
    unsigned char state = g_keys[static_cast<unsigned>(virtualKey) & 0xFF].load();
    SHORT result = (state & 0x80) ? static_cast<SHORT>(0x8000) : 0;
    return static_cast<SHORT>(result | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    return (g_keys[static_cast<unsigned>(virtualKey) & 0xFF].load() & 0x80)
               ? static_cast<SHORT>(0x8000)
               : 0;
}

bool IsKeyDown(UINT virtualKey) {
    return Down(virtualKey);
}
