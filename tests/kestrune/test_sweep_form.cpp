/*
 * Copies the form's values to its edit texts and check box, or parses them back, stopping at the
 * first text that is not a whole number.
 */
#include "tests/kestrune/test_sweep_form.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// A whole number as the dialog data exchange takes it: white space around an optional sign
// and digits, nothing else, within an int.
bool ParseWholeNumber(const std::string& text, int& number) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(start, &end, 10);
    // An empty text leaves end at start; 2147483648 fits a 64-bit long but not an int.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    // "12x" stops at the x; the length comparison rejects a text with an embedded null character.
    if (*end != '\0' || text.size() != std::char_traits<char>::length(text.c_str())) {
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

} // namespace

BOOL TestSweepForm::UpdateData(BOOL saveAndValidate) {
    int* numbers[] = {&m_values.frequency1, &m_values.frequency2, &m_values.delay, &m_values.step};
    if (!saveAndValidate) {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            m_fields[i] = std::to_string(*numbers[i]);
        }
        m_checkBox = m_values.runAtStartup;
        return TRUE;
    }
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // Fields before the bad one are already stored; it, the later ones and runAtStartup keep
        // their old values.
        if (!ParseWholeNumber(m_fields[i], *numbers[i])) {
            m_messages.ReportError("Please enter an integer.");
            m_focusedField = 1002 + static_cast<int>(i);
            return FALSE;
        }
    }
    m_values.runAtStartup = m_checkBox;
    return TRUE;
}
