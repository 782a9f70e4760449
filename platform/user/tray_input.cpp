/*
 * Holds one process-wide observer and passes tray events to it; the pointer is atomic, so another
 * thread may set it.
 */
#include "platform/user/tray_input.h"

#include <atomic>

namespace {

std::atomic<TrayInputObserver> g_observer{nullptr};

} // namespace

void SetTrayInputObserver(TrayInputObserver observer) {
    g_observer.store(observer);
}

void ObserveTrayInput(const RawInputEvent& event) {
    // Loaded once, so the pointer tested is the one called.
    if (TrayInputObserver observer = g_observer.load()) {
        observer(event);
    }
}
