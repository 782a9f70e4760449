// kestrune: an endless sweep of high tones, with a small window and a tray icon.
#include "kestrune/sweeper_app.h"
#include "platform/user/position_api.h"

int main() {
    // The screen comes first: without one the layer says so in one line and ends the program,
    // before a sound device has been opened or anything else has been said.
    GetDesktopWindow();
    // The application object lives in main rather than as a static, so that it and the
    // objects it owns (tray icon, tone generator) are gone before the layer's own process-wide
    // state (the display connection, the handle tables) is torn down.
    CSweeperApp app;
    return AfxWinMain();
}
