#pragma once

#include <optional>
#include <ostream>

// kestrune's answer to --help and --version (see AnswerStandardOptions); nothing when the
// program is to start.
std::optional<int> AnswerKestruneCommandLine(int argc, const char* const* argv, std::ostream& out);
