/*
 * Accepts text when a known scheme matches, something follows it and no control character turns
 * up.
 */
#include "platform/shell/web_address.h"

namespace {

// Only text is folded to lower case, so prefix must already be lower case. A shorter text fails at
// its terminator.
bool StartsWithNoCase(const char* text, const char* prefix, const char*& rest) {
    for (; *prefix != '\0'; ++prefix, ++text) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != *prefix) {
            return false;
        }
    }
    rest = text;
    return true;
}

bool HasControlCharacter(const char* text) {
    for (; *text != '\0'; ++text) {
        // A signed char would make bytes from 0x80 up negative, hence below 0x20.
        auto c = static_cast<unsigned char>(*text);
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsWebAddress(const char* text) {
    if (text == nullptr) {
        return false;
    }
    const char* rest = nullptr;
    if (!StartsWithNoCase(text, "http://", rest) && !StartsWithNoCase(text, "https://", rest)) {
        return false;
    }
    return *rest != '\0' && !HasControlCharacter(text);
}
