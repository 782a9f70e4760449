#pragma once

// UTF-8 walking for the text code: every string the programs hand to the layer is UTF-8, and
// a character is never split. Malformed bytes decode one at a time to U+FFFD so that a bad
// string still measures and draws (as the missing-glyph box) instead of being dropped.

#include <cstddef>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 0; // bytes taken from the input, at least 1
};

// Decodes the character starting at offset; offset must be inside text.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t offset);

// Full-width characters (Hangul, CJK ideographs and the like) that a line may break around.
bool IsFullWidth(char32_t codePoint);
