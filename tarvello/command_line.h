#pragma once

#include <optional>
#include <ostream>

// tarvello's answer to --help and --version (see AnswerStandardOptions); nothing when the
// program is to start.
std::optional<int> AnswerTarvelloCommandLine(int argc, const char* const* argv, std::ostream& out);
