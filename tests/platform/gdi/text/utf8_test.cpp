/*
 * Decodes a table of byte strings at offset 0 and checks that well-formed characters of one to
 * four bytes give their code point and length, while malformed bytes give kReplacementCharacter.
 */
#include "platform/gdi/text/utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(DecodeUtf8, ReadsWholeCharactersAndRejectsMalformedOnes) {
    struct Case {
        std::string bytes;
        char32_t codePoint;
        // Malformed rows expect 1 however long the string is, so a caller stepping by the length
        // moves on one byte and can pick up again there.
        std::size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"주", 0xC8FC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", kReplacementCharacter, 1},             // a lone continuation byte
        {"\xED\x95", kReplacementCharacter, 1},         // cut short
        {"\xC0\xAF", kReplacementCharacter, 1},         // overlong '/'
        {"\xED\xA0\x80", kReplacementCharacter, 1},     // a surrogate
        {"\xF4\x90\x80\x80", kReplacementCharacter, 1}, // past U+10FFFF
        {"\xE2\x28\xA1", kReplacementCharacter, 1},     // a bad continuation
        {"\xFF", kReplacementCharacter, 1},
    };
    for (const Case& c : cases) {
        const Utf8Char decoded = DecodeUtf8At(c.bytes, 0);
        EXPECT_EQ(decoded.codePoint, c.codePoint) << c.bytes;
        EXPECT_EQ(decoded.length, c.length) << c.bytes;
    }
}

} // namespace
