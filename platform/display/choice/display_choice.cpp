/*
 * Reads the display choice from VELTRANE_DISPLAY, keeping the parsing of the text apart from the
 * environment and the error message.
 */
#include "platform/display/choice/display_choice.h"

#include <cstdlib>

// The match is exact and case-sensitive: "X11" or an empty string yields null here.
std::optional<DisplayChoice> ParseDisplayChoice(std::string_view value) {
    if (value == "x11") {
        return DisplayChoice::X11;
    }
    if (value == "headless") {
        return DisplayChoice::Headless;
    }
    return std::nullopt;
}

std::optional<DisplayChoice> DisplayChoiceFromEnvironment(std::ostream& errors) {
    const char* value = std::getenv("VELTRANE_DISPLAY");
    if (value == nullptr || *value == '\0') {
        return DisplayChoice::X11;
    }
    std::optional<DisplayChoice> choice = ParseDisplayChoice(value);
    if (!choice) {
        errors << "veltrane: VELTRANE_DISPLAY=\"" << value
               << "\" is not understood; it takes x11 (the default) or headless\n";
    }
    return choice;
}
