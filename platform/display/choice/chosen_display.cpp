#include "platform/display/choice/chosen_display.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display_factory.h"
#include "platform/user/shutdown_signals.h"

#include <cstdlib>

namespace {

// A desktop program without a screen has nothing to show, and running invisibly would leave the
// user with a program they cannot see or end; the headless display is there only when asked for.
void NoScreen(std::ostream& errors, const char* why) {
    errors << "veltrane: no X display (" << why
           << "; VELTRANE_DISPLAY=headless runs without one)\n";
}

} // namespace

std::unique_ptr<DisplayDriver> OpenDisplay(DisplayChoice choice, std::ostream& errors) {
    if (choice == DisplayChoice::Headless) {
        return CreateHeadlessDisplay();
    }
    const char* server = std::getenv("DISPLAY");
    if (server == nullptr || *server == '\0') {
        NoScreen(errors, "$DISPLAY is not set");
        return nullptr;
    }
    std::unique_ptr<DisplayDriver> display = CreateX11Display();
    if (display == nullptr) {
        NoScreen(errors, "cannot open the X display named by $DISPLAY");
    }
    return display;
}

int InstallDisplayFromEnvironment(std::ostream& errors) {
    std::optional<DisplayChoice> choice = DisplayChoiceFromEnvironment(errors);
    if (!choice) {
        return 2;
    }
    std::unique_ptr<DisplayDriver> display = OpenDisplay(*choice, errors);
    if (display == nullptr) {
        return 1;
    }
    bool headless = *choice == DisplayChoice::Headless;
    InstallDisplay(std::move(display));
    if (headless) {
        // The X11 display serves the signals with its connection; the virtual one has no
        // descriptor of its own, so the program's loop watches them.
        EndInOrderOnSignals();
    }
    return 0;
}
