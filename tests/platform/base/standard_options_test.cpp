/*
 * Runs AnswerStandardOptions over argument lists and checks the returned status together with the
 * exact text written to the stream. An empty status with no output means nothing was answered and
 * the program should carry on.
 */
#include "platform/base/standard_options.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

constexpr ProgramDescription kProgram{"prog", "Does a thing.\n"};

struct OptionsCase {
    std::vector<const char*> arguments; // after the program's name
    std::optional<int> status;
    std::string output;
};

TEST(StandardOptions, AnswersHelpAndVersionAndIgnoresTheRest) {
    const std::string help = "Usage: prog [--help] [--version]\nDoes a thing.\n";
    const std::string version = "prog (Veltrane) " + std::string(ProductVersion()) + "\n";
    // The first recognised option decides, so "--version --help" prints only the version. Unknown
    // arguments are skipped, "--" ends the search, and prefixes or short forms do not match.
    const OptionsCase cases[] = {
        {{}, std::nullopt, ""},
        {{"--help"}, 0, help},
        {{"--version"}, 0, version},
        {{"unrelated", "-x", "--version"}, 0, version},
        {{"--version", "--help"}, 0, version},
        {{"--help", "--version"}, 0, help},
        {{"--", "--help"}, std::nullopt, ""},
        {{"--helpme", "-h", "-v", "help"}, std::nullopt, ""},
    };
    for (const OptionsCase& c : cases) {
        std::vector<const char*> argv{"prog"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream out;
        std::optional<int> status =
            AnswerStandardOptions(static_cast<int>(argv.size()), argv.data(), kProgram, out);
        // Only the first argument labels a failure, so the two cases that start with "--version"
        // share a label.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out.str(), c.output);
    }
}

TEST(StandardOptions, AnOutputThatCannotBeWrittenIsAFailure) {
    std::ostringstream out;
    // With badbit set beforehand each write fails, and the status must be 1, not the 0 of a
    // printed version.
    out.setstate(std::ios::badbit);
    const char* argv[] = {"prog", "--version"};
    EXPECT_EQ(AnswerStandardOptions(2, argv, kProgram, out), 1);
}

} // namespace
