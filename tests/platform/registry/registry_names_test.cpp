/*
 * Checks the name encodings by round trip: each name is encoded, compared with its expected file
 * name and decoded back, as a value and, where allowed, as a key. A second test pins how names
 * compare.
 */
#include "platform/base/error_codes.h"
#include "platform/registry/registry_names.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistryNames, EncodingsGiveSafeFileNamesAndDecodeBack) {
    struct Case {
        std::string name;
        std::string keyFile; // empty: the key name is refused
        std::string valueFile;
    };
    // Value files start with "=", so a key's own leading "=" is escaped to keep the two apart. A
    // leading dot needs escaping only in keys.
    const Case cases[] = {
        {"Veltrane", "Veltrane", "=Veltrane"},
        {"Veltrane Startup", "Veltrane Startup", "=Veltrane Startup"},
        {"100%", "100%25", "=100%25"},
        {".profile", "%2Eprofile", "=.profile"},
        {"=x", "%3Dx", "==x"},
        {"a/b", "", "=a%2Fb"},
        {"..", "", "=.."},
        {std::string("\x01\n", 2), "%01%0A", "=%01%0A"},
        {"", "", "="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        std::string back;
        ASSERT_EQ(EncodeValueName(c.name, file), ERROR_SUCCESS);
        EXPECT_EQ(file, c.valueFile);
        ASSERT_TRUE(DecodeValueName(file, back));
        EXPECT_EQ(back, c.name);
        std::vector<std::string> parts;
        LONG split = SplitKeyPath(c.name.c_str(), parts);
        if (c.keyFile.empty()) {
            // An empty path may split into no parts instead of failing.
            EXPECT_TRUE(split == ERROR_INVALID_NAME || parts.empty());
            continue;
        }
        ASSERT_EQ(EncodeKeyName(c.name, file), ERROR_SUCCESS);
        EXPECT_EQ(file, c.keyFile);
        ASSERT_TRUE(DecodeKeyName(file, back));
        EXPECT_EQ(back, c.name);
        // A key's file lacks the "=" prefix.
        EXPECT_FALSE(DecodeValueName(file, back));
    }
    std::string file;
    EXPECT_EQ(EncodeValueName(std::string(300, 'v'), file), ERROR_INVALID_NAME);
    EXPECT_EQ(EncodeKeyName(std::string(300, 'k'), file), ERROR_INVALID_NAME);
}

TEST(RegistryNames, MatchIgnoresTheCaseOfLettersOnly) {
    EXPECT_TRUE(NamesMatch("SOFTWARE\\Microsoft", "software\\MICROSOFT"));
    EXPECT_FALSE(NamesMatch("Run", "Run "));
    // These differ by 0x20, like letter cases, so blind bit folding would match them.
    EXPECT_FALSE(NamesMatch("[", "{"));
    EXPECT_FALSE(NamesMatch("시작", "시작하기"));
}

} // namespace
