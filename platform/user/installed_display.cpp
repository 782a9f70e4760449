#include "platform/user/display_driver.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// The display every thread reaches through one word; its owner is the process. Being made on
// first use (at installation), it is gone before whatever was made before it, such as a test's
// X server, and outlives the windows and tables made after it.
struct InstalledDisplay {
    std::unique_ptr<DisplayDriver> owner;
    std::atomic<DisplayDriver*> current{nullptr};

    ~InstalledDisplay() { current.store(nullptr); }
};

InstalledDisplay& Installed() {
    static InstalledDisplay installed;
    return installed;
}

[[noreturn]] void Misuse(const char* what) {
    std::fprintf(stderr, "veltrane: %s\n", what);
    std::abort();
}

} // namespace

void InstallDisplay(std::unique_ptr<DisplayDriver> display) {
    if (display == nullptr) {
        Misuse("InstallDisplay was given no display");
    }
    InstalledDisplay& installed = Installed();
    if (installed.current.load() != nullptr) {
        Misuse("a display is already installed; the process has one display");
    }
    installed.owner = std::move(display);
    installed.current.store(installed.owner.get(), std::memory_order_release);
}

DisplayDriver& Display() {
    DisplayDriver* display = Installed().current.load(std::memory_order_acquire);
    if (display == nullptr) {
        Misuse("no display is installed; main opens one (InstallDisplay) before the first window");
    }
    return *display;
}
