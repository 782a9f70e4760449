#include "platform/user/display_driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The one place that knows the display backends. The X11 backend is compiled in when its
// library is part of the build.
std::unique_ptr<DisplayDriver> CreateHeadlessDisplay();
#ifdef VELTRANE_HAVE_X11_DISPLAY
std::unique_ptr<DisplayDriver> CreateX11Display(); // null when no X server can be reached
#endif

namespace {

// A desktop program without a screen has nothing to show, and running invisibly would leave the
// user with a program they cannot see or end; the headless display is there only when asked for.
[[noreturn]] void NoScreen(const char* why) {
    std::fprintf(stderr,
                 "veltrane: no X display (%s; VELTRANE_DISPLAY=headless runs without one)\n", why);
    std::exit(1);
}

std::unique_ptr<DisplayDriver> MakeDisplay() {
    const char* chosen = std::getenv("VELTRANE_DISPLAY");
    if (chosen != nullptr && std::strcmp(chosen, "headless") == 0) {
        return CreateHeadlessDisplay();
    }
    bool asked = chosen != nullptr && std::strcmp(chosen, "x11") == 0;
    if (chosen != nullptr && *chosen != '\0' && !asked) {
        std::fprintf(stderr, "veltrane: unknown VELTRANE_DISPLAY \"%s\"; using headless\n", chosen);
        return CreateHeadlessDisplay();
    }
    const char* server = std::getenv("DISPLAY");
    if (server == nullptr || *server == '\0') {
        NoScreen("$DISPLAY is not set");
    }
#ifdef VELTRANE_HAVE_X11_DISPLAY
    if (auto display = CreateX11Display()) {
        return display;
    }
    NoScreen("cannot open the X display named by $DISPLAY");
#else
    NoScreen("this build has no X11 display");
#endif
}

} // namespace

DisplayDriver& Display() {
    static std::unique_ptr<DisplayDriver> display = MakeDisplay();
    return *display;
}
