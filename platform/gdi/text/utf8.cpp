/*
 * Decodes one code point at a byte offset and tells which code points are full-width. The lead
 * byte sets the sequence length and the smallest value that length may carry. Every failure
 * returns a length of 1, so a caller stepping by length retries at the very next byte and never
 * stalls.
 */
#include "platform/gdi/text/utf8.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

} // namespace

Utf8Char DecodeUtf8At(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80u) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above ends here.
        return {kReplacementCharacter, 1};
    }
    // This must come before the loop, which would otherwise read past a truncated sequence.
    if (offset + length > text.size()) {
        return {kReplacementCharacter, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        if (!IsContinuation(byte)) {
            return {kReplacementCharacter, 1};
        }
        // EA B0 80 gives 0xA, then 0x2B0, then 0xAC00.
        value = (value << 6) | (byte & 0x3Fu);
    }
    // Overlong forms, surrogates and values past Unicode are as malformed as a stray byte.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {kReplacementCharacter, 1};
    }
    return {value, length};
}

// Range ends are inclusive; half-width forms from 0xFF61 are left out.
bool IsFullWidth(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}
