/*
 * Keeps its own copy of each reported error text, in order, for a test to read afterwards.
 */
#pragma once

#include "tone/error_reporter.h"

#include <string>
#include <vector>

class RecordingReporter : public IErrorReporter {
public:
    void ReportError(std::string_view text) override { m_texts.emplace_back(text); }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};
