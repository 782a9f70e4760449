#pragma once

#include "kestrune/sweep_window.h"
#include "tests/settings/collecting_reporter.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// The main window's services over plain fields, as the controller sees them: four edit texts,
// a check box, visibility, and the answers a user would give. The framework's message for a
// field that is not a whole number goes to the same log as the program's own messages, so a
// test sees them in the order a user would.
class TestSweepForm : public ISweepWindow {
public:
    explicit TestSweepForm(CollectingReporter& messages) : m_messages(messages) {}

    SweepFormValues& FormValues() override { return m_values; }
    BOOL UpdateData(BOOL saveAndValidate) override;
    void ShowRunAtStartup(bool on) override {
        m_values.runAtStartup = on ? 1 : 0;
        m_checkBox = m_values.runAtStartup;
    }
    void HideMainWindow() override { m_visible = false; }
    void ShowMainWindow() override {
        m_visible = true;
        ++m_broughtForward;
    }
    void DestroyMainWindow() override { m_destroyed = true; }
    bool AskExitQuestion(std::string_view question, std::string_view caption) override {
        m_questions.emplace_back(question, caption);
        return !m_answerNo;
    }
    void RunAboutBox() override { ++m_aboutRuns; }

    // Edit texts of 1002, 1003, 1004 and 1005, and the check box 1006.
    std::array<std::string, 4> m_fields;
    int m_checkBox = 0;
    int m_focusedField = 0;
    bool m_visible = true;
    int m_broughtForward = 0;
    bool m_destroyed = false;
    bool m_answerNo = false;
    std::vector<std::pair<std::string, std::string>> m_questions;
    int m_aboutRuns = 0;

    void Type(const std::string& f1, const std::string& f2, const std::string& delay,
              const std::string& step) {
        m_fields = {f1, f2, delay, step};
    }

private:
    CollectingReporter& m_messages;
    SweepFormValues m_values;
};
