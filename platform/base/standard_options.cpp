/*
 * Scans the command line for a help or version request and turns the outcome of printing the
 * answer into an exit status.
 */
#include "platform/base/standard_options.h"

#include <string_view>

std::string_view ProductVersion() {
    return VELTRANE_VERSION;
}

std::optional<int> AnswerStandardOptions(int argc, const char* const* argv,
                                         const ProgramDescription& program, std::ostream& out) {
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--") {
            break;
        }
        if (argument == "--help") {
            out << "Usage: " << program.name << " [--help] [--version]\n" << program.usage;
        } else if (argument == "--version") {
            out << program.name << " (Veltrane) " << ProductVersion() << "\n";
        } else {
            continue;
        }
        // Flushing first brings out a write error that buffering would hide, since the status is
        // read from the stream's state.
        out.flush();
        return out ? 0 : 1;
    }
    return std::nullopt;
}
