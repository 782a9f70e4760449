#include "platform/display/choice/chosen_display.h"
#include "tarvello/resident_app.h"

#include <iostream>

// The one application object; AfxWinMain finds it.
CResidentApp theApp;

int main() {
    if (int failed = InstallDisplayFromEnvironment(std::cerr)) {
        return failed;
    }
    return AfxWinMain();
}
