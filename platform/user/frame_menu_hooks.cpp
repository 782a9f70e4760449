/*
 * Keeps one process-wide set of hooks behind a mutex; readers get a copy, so they can call a hook
 * with the lock released.
 */
#include "platform/user/frame_menu_hooks.h"

#include <mutex>

namespace {

struct HookSlot {
    std::mutex lock;
    FrameMenuHooks hooks;
};

HookSlot& Slot() {
    static HookSlot slot;
    return slot;
}

} // namespace

void SetFrameMenuHooks(const FrameMenuHooks& hooks) {
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    slot.hooks = hooks;
}

FrameMenuHooks GetFrameMenuHooks() {
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    return slot.hooks;
}
