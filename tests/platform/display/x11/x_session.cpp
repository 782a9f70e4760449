#include "x_session.h"

#include "platform/display/x11/x11_display_factory.h"

namespace {

struct StartedDesktop {
    CTestDesktop desktop;
    bool running = false;

    StartedDesktop() {
        running = desktop.Start();
        if (running) {
            desktop.UseInThisProcess();
        }
    }
};

StartedDesktop& Started() {
    static StartedDesktop started;
    return started;
}

// Installed only once the desktop is made, the layer's display is gone before the desktop's
// server at exit.
bool OpenLayerDisplay() {
    if (!Started().running) {
        return false;
    }
    std::unique_ptr<DisplayDriver> display = CreateX11Display();
    if (display == nullptr) {
        return false;
    }
    InstallDisplay(std::move(display));
    return true;
}

} // namespace

CTestDesktop& Session() {
    return Started().desktop;
}

bool SessionRunning() {
    static const bool opened = OpenLayerDisplay();
    return opened;
}
