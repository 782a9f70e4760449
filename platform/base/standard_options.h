#pragma once

#include <optional>
#include <ostream>
#include <string_view>

// The two options every command-line program on Linux answers, `--help` and `--version`.
// Anything else on the command line is left alone: the programs take no arguments and ignore
// what they are given.
struct ProgramDescription {
    std::string_view name;  // the program's file name, as the user types it
    std::string_view usage; // the text of --help after its first line
};

// The product's version, the same for every program of it.
std::string_view ProductVersion();

// When the arguments ask for help or the version (the first of the two wins; "--" ends the
// options), prints the answer to `out` and returns the exit status (0, or 1 when `out` could
// not be written). Nothing otherwise. Runs before anything is opened, so it works on a machine
// without a screen or a sound device.
std::optional<int> AnswerStandardOptions(int argc, const char* const* argv,
                                         const ProgramDescription& program, std::ostream& out);
