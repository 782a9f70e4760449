/*
 * Answers the command line first if it can; otherwise the display is installed before the
 * framework starts, and a failure there ends the program.
 */
#include "platform/display/choice/chosen_display.h"
#include "tarvello/command_line.h"
#include "tarvello/resident_app.h"

#include <iostream>

// The one application object; AfxWinMain finds it.
CResidentApp theApp;

int main(int argc, char** argv) {
    if (auto answered = AnswerTarvelloCommandLine(argc, argv, std::cout)) {
        return *answered;
    }
    if (int failed = InstallDisplayFromEnvironment(std::cerr)) {
        return failed;
    }
    return AfxWinMain();
}
