// kestrune: an endless sweep of high tones, with a small window and a tray icon.
#include "kestrune/command_line.h"
#include "kestrune/sweeper_app.h"
#include "platform/display/choice/chosen_display.h"

#include <iostream>

int main(int argc, char** argv) {
    if (auto answered = AnswerKestruneCommandLine(argc, argv, std::cout)) {
        return *answered;
    }
    // The screen comes first: without one the program says so in one line and ends, before a
    // sound device has been opened or anything else has been said.
    if (int failed = InstallDisplayFromEnvironment(std::cerr)) {
        return failed;
    }
    // The application object lives in main rather than as a static, so that it and the
    // objects it owns (tray icon, tone generator) are gone before the layer's own process-wide
    // state (the display connection, the handle tables) is torn down.
    CSweeperApp app;
    return AfxWinMain();
}
