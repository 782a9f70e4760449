#pragma once

#include "tone/error_reporter.h"

#include <string>
#include <utility>
#include <vector>

// Keeps every reported text, in order, where a message box would have shown it.
class CollectingReporter : public IErrorReporter {
public:
    void ReportError(std::string_view text) override { m_messages.emplace_back(text); }
    std::vector<std::string> Take() { return std::exchange(m_messages, {}); }

private:
    std::vector<std::string> m_messages;
};
