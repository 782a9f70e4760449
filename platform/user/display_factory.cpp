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

std::unique_ptr<DisplayDriver> TryX11([[maybe_unused]] bool asked) {
#ifdef VELTRANE_HAVE_X11_DISPLAY
    if (auto display = CreateX11Display()) {
        return display;
    }
    std::fprintf(stderr, "veltrane: cannot open the X display; using the headless display\n");
#else
    if (asked) {
        std::fprintf(stderr,
                     "veltrane: this build has no X11 display; using the headless display\n");
    }
#endif
    return nullptr;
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
    if (!asked && (server == nullptr || *server == '\0')) {
        // A desktop program without a screen has nothing to show; the headless display is
        // there only when asked for.
        std::fprintf(stderr, "veltrane: no X display ($DISPLAY is not set; "
                             "VELTRANE_DISPLAY=headless runs without one)\n");
        std::exit(1);
    }
    if (auto display = TryX11(asked)) {
        return display;
    }
    return CreateHeadlessDisplay();
}

} // namespace

DisplayDriver& Display() {
    static std::unique_ptr<DisplayDriver> display = MakeDisplay();
    return *display;
}
