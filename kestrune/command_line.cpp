/*
 * Holds the program's help text and passes it with the arguments to the shared handling of
 * standard options, which writes any answer to the given stream; a value that comes back is the
 * exit code main returns without starting the program.
 */
#include "kestrune/command_line.h"

#include "platform/base/standard_options.h"

namespace {

constexpr ProgramDescription kKestrune{
    "kestrune",
    "Plays an endless sweep of high tones (16000 to 20000 Hz by default) to drive biting\n"
    "insects out of a room, with a small window to edit the sweep and a tray icon.\n"
    "Other arguments are ignored.\n"
    "\n"
    "Environment:\n"
    "  VELTRANE_AUDIO    default, alsa:DEVICE, wav:PATH, speaker or null\n"
    "  VELTRANE_DISPLAY  x11 (the screen named by DISPLAY) or headless\n"
    "\n"
    "Settings live in $XDG_CONFIG_HOME/veltrane/registry; starting with the desktop is\n"
    "$XDG_CONFIG_HOME/autostart/veltrane-startup.desktop. See kestrune(1).\n"};

} // namespace

std::optional<int> AnswerKestruneCommandLine(int argc, const char* const* argv, std::ostream& out) {
    return AnswerStandardOptions(argc, argv, kKestrune, out);
}
