#pragma once

#include <stdexcept>
#include <string>

// Where a token came from, for messages of the form "file:line: what is wrong".
struct SourcePosition {
    std::string file;
    int line = 0;
};

// The compiler stops at the first error; the message names the file, the line and the
// fault. It never leaves the compiler: CompileScript turns it into its result.
class CompileError : public std::runtime_error {
public:
    CompileError(const SourcePosition& where, const std::string& what)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + what) {}
};
