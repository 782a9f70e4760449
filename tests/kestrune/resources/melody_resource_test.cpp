/*
 * Checks that the melody embedded in the program and its readable score agree: a helper parses the
 * score into words, the test rebuilds words from the resource's bytes, and both lists must match
 * in order and length.
 */
#include "platform/base/resource.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The pairs of the readable score beside the melody's bytes.
std::vector<WORD> WordsOfScore() {
    std::ifstream score(VELTRANE_MELODY_SCORE);
    std::vector<WORD> words;
    std::string line;
    while (std::getline(score, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. Blank and comment-only
        // lines yield no two numbers and are skipped.
        std::istringstream fields(line.substr(0, line.find('#')));
        unsigned frequency = 0, duration = 0;
        if (fields >> frequency >> duration) {
            words.push_back(static_cast<WORD>(frequency));
            words.push_back(static_cast<WORD>(duration));
        }
    }
    return words;
}

TEST(MelodyResourceTest, EmbeddedBytesAreTheScoreAsLittleEndianWords) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(139), RT_RCDATA);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, found), 292u);
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    std::vector<WORD> embedded;
    for (int i = 0; i < 146; ++i) {
        // The low byte comes first: 0x26 and 0x05 give 0x26 | 0x0500, which is 1318.
        embedded.push_back(static_cast<WORD>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    }
    EXPECT_EQ(embedded, WordsOfScore());
}

} // namespace
