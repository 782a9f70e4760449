#include "x_session.h"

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

} // namespace

CTestDesktop& Session() {
    return Started().desktop;
}

bool SessionRunning() {
    return Started().running;
}
