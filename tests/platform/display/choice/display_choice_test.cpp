/*
 * Checks how a display is chosen by name and from the VELTRANE_DISPLAY variable.
 * ParseDisplayChoice is tested on plain strings; the environment tests then set the variable and
 * read back the choice, the error text and the start-up status. The variable belongs to the whole
 * process, so a fixture saves and restores it around each of those tests.
 */
#include "platform/display/choice/chosen_display.h"
#include "platform/display/choice/display_choice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace {

TEST(DisplayChoice, TakesExactlyTheTwoNames) {
    struct Case {
        const char* value;
        std::optional<DisplayChoice> choice;
        const char* why;
    };
    // Matching is exact: a change of case, a space at either end, a shortened or a lengthened name
    // each give nullopt.
    const Case cases[] = {
        {"x11", DisplayChoice::X11, "the real screen"},
        {"headless", DisplayChoice::Headless, "the screen in memory"},
        {"", std::nullopt, "empty is the caller's default, not a name"},
        {"X11", std::nullopt, "case matters"},
        {"Headless", std::nullopt, "case matters"},
        {"x11 ", std::nullopt, "no trailing space"},
        {" headless", std::nullopt, "no leading space"},
        {"x", std::nullopt, "no abbreviation"},
        {"headless2", std::nullopt, "no suffix"},
        {"wayland", std::nullopt, "a display this build does not have"},
        {"bogus", std::nullopt, "anything else"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDisplayChoice(c.value), c.choice) << '"' << c.value << "\": " << c.why;
    }
}

// The variable is put back as it was after each case.
class DisplayFromEnvironment : public testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("VELTRANE_DISPLAY")) {
            // Copied into a string because the pointer from getenv may stop being valid once
            // setenv or unsetenv changes the variable.
            m_saved = value;
        }
    }
    void TearDown() override {
        // An unset variable and an empty one are kept apart: an empty saved string is set again,
        // while no saved value unsets the variable.
        if (m_saved) {
            setenv("VELTRANE_DISPLAY", m_saved->c_str(), 1);
        } else {
            unsetenv("VELTRANE_DISPLAY");
        }
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(DisplayFromEnvironment, UnsetOrEmptyIsX11AndSaysNothing) {
    // The cast gives both list elements the type const char*; with a bare nullptr the list's type
    // could not be deduced.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        if (value == nullptr) {
            unsetenv("VELTRANE_DISPLAY");
        } else {
            setenv("VELTRANE_DISPLAY", value, 1);
        }
        std::ostringstream errors;
        EXPECT_EQ(DisplayChoiceFromEnvironment(errors), DisplayChoice::X11);
        EXPECT_EQ(errors.str(), "");
    }
}

TEST_F(DisplayFromEnvironment, ANamedDisplayIsTaken) {
    setenv("VELTRANE_DISPLAY", "headless", 1);
    std::ostringstream errors;
    EXPECT_EQ(DisplayChoiceFromEnvironment(errors), DisplayChoice::Headless);
    EXPECT_EQ(errors.str(), "");
}

// A program does not guess: the value is refused in one line that names the accepted ones,
// and start-up ends with status 2 before any display is opened.
TEST_F(DisplayFromEnvironment, AnUnknownValueIsOneLineAndStatusTwo) {
    setenv("VELTRANE_DISPLAY", "bogus", 1);
    std::ostringstream errors;
    EXPECT_EQ(DisplayChoiceFromEnvironment(errors), std::nullopt);
    EXPECT_EQ(errors.str(), "veltrane: VELTRANE_DISPLAY=\"bogus\" is not understood; it takes "
                            "x11 (the default) or headless\n");

    std::ostringstream startErrors;
    // Start-up reads the same bad value again and must report the same line, so the wording is
    // compared with the first stream rather than spelled out twice.
    EXPECT_EQ(InstallDisplayFromEnvironment(startErrors), 2);
    EXPECT_EQ(startErrors.str(), errors.str());
}

} // namespace
