/*
 * Hands the arguments, the fixed program description and the caller's stream to the shared
 * AnswerStandardOptions, and returns its answer unchanged.
 */
#include "tarvello/command_line.h"

#include "platform/base/standard_options.h"

namespace {

constexpr ProgramDescription kTarvello{
    "tarvello",
    "Puts the Veltrane icon in the tray. A click on it opens the About box, which can end\n"
    "the program or register it to start with the desktop. Other arguments are ignored.\n"
    "\n"
    "Environment:\n"
    "  VELTRANE_DISPLAY  x11 (the screen named by DISPLAY) or headless\n"
    "\n"
    "Starting with the desktop is $XDG_CONFIG_HOME/autostart/veltrane.desktop.\n"
    "See tarvello(1).\n"};

} // namespace

std::optional<int> AnswerTarvelloCommandLine(int argc, const char* const* argv, std::ostream& out) {
    return AnswerStandardOptions(argc, argv, kTarvello, out);
}
