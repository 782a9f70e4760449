#pragma once

// The start of every program with windows: the display VELTRANE_DISPLAY names, opened once in
// main and installed as the process's display. The one place that knows every backend.

#include "platform/display/choice/display_choice.h"
#include "platform/user/display_driver.h"

#include <memory>
#include <ostream>

// The chosen display, or null with one line on `errors` when there is no screen to show on.
std::unique_ptr<DisplayDriver> OpenDisplay(DisplayChoice choice, std::ostream& errors);

// Opens and installs the display VELTRANE_DISPLAY names. 0 when it is installed; otherwise one
// line has gone to `errors` and the result is the status the program ends with: 2 for a value
// not understood, 1 when there is no screen.
int InstallDisplayFromEnvironment(std::ostream& errors);
