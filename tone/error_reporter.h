#pragma once

#include <string_view>

// How a user-facing error reaches the user: a modal message box in the programs, stderr or a
// recording in tests.
class IErrorReporter {
public:
    virtual ~IErrorReporter() = default;
    virtual void ReportError(std::string_view text) = 0;
};
