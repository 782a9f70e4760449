#pragma once

#include <optional>
#include <ostream>
#include <string_view>

// The display VELTRANE_DISPLAY names:
//   x11        the real screen of the X server $DISPLAY names (the default)
//   headless   a virtual screen in memory, for tests and for running without a screen
enum class DisplayChoice { X11, Headless };

// Null for a value that is neither.
std::optional<DisplayChoice> ParseDisplayChoice(std::string_view value);

// VELTRANE_DISPLAY's choice; unset or empty is x11. A value not understood is one line on
// `errors` naming the accepted ones, and null: a program does not guess which screen was meant.
std::optional<DisplayChoice> DisplayChoiceFromEnvironment(std::ostream& errors);
