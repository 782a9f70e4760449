/*
 * Keeps a chain of WH_CALLWNDPROC hooks for each thread and shows it messages. RunCallWndProcHooks
 * calls only the front procedure; the ones behind it run when a procedure passes the message on
 * through CallNextHookEx, which looks up the given handle and calls the entry after it. The chain
 * is reached only from its own thread and needs no lock, while the handle counter is shared and
 * therefore atomic.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/message_api.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/ui_thread_state.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<UINT_PTR> g_nextHook{0x30010};

// The hook chain of the thread, newest first, as seen from one hook onwards.
LRESULT CallHookAt(std::size_t index, int code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = CurrentThreadState().hooks;
    if (index >= hooks.size()) {
        return 0;
    }
    return hooks[index].procedure(code, wParam, lParam);
}

std::vector<HookEntry>::iterator FindHook(std::vector<HookEntry>& hooks, HHOOK hook) {
    return std::find_if(hooks.begin(), hooks.end(),
                        [hook](const HookEntry& entry) { return entry.handle == hook; });
}

} // namespace

void RunCallWndProcHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const UiThreadState& state = CurrentThreadState();
    if (state.hooks.empty()) {
        return;
    }
    // Lives in this stack frame, so a hook must not keep the pointer after it returns.
    CWPSTRUCT seen{lParam, wParam, message, window};
    WPARAM fromThisThread = state.sendDepth == 0 ? 1 : 0;
    CallHookAt(0, HC_ACTION, fromThisThread, reinterpret_cast<LPARAM>(&seen));
}

HHOOK SetWindowsHookExA(int hookId, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
    if (hookId != WH_CALLWNDPROC || procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A threadId of 0 is taken as the calling thread, not as every thread.
    if (threadId != 0 && threadId != GetCurrentThreadId()) {
        // Hooks run on their thread; only the calling thread's own chain is reachable.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto handle = reinterpret_cast<HHOOK>(g_nextHook.fetch_add(4));
    auto& hooks = CurrentThreadState().hooks;
    // After installing A and then B the chain is B, A: B is at index 0, and its CallNextHookEx
    // reaches A at index 1.
    hooks.insert(hooks.begin(), HookEntry{handle, procedure});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = CurrentThreadState().hooks;
    auto found = FindHook(hooks, hook);
    if (found == hooks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    hooks.erase(found);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = CurrentThreadState().hooks;
    auto found = FindHook(hooks, hook);
    if (found == hooks.end()) {
        return 0;
    }
    // Behind the oldest hook the index equals the chain's size, and CallHookAt answers 0.
    return CallHookAt(static_cast<std::size_t>(found - hooks.begin()) + 1, code, wParam, lParam);
}
