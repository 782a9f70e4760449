#include "platform/afx/afx_resource_handle.h"

#include "platform/base/module_path.h"

#include <atomic>

namespace {

// Null until a program selects a module: then the program's own module is meant.
std::atomic<HINSTANCE> g_resourceHandle{nullptr};

} // namespace

HINSTANCE AfxGetResourceHandle() {
    HINSTANCE selected = g_resourceHandle.load();
    return selected != nullptr ? selected : GetModuleHandleA(nullptr);
}

void AfxSetResourceHandle(HINSTANCE instance) {
    g_resourceHandle.store(instance);
}
