#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/message_api.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window_api.h"
#include "platform/user/window_object.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<UINT_PTR> g_nextHook{0x30010};

// The hook chain of the thread, newest first, as seen from one hook onwards.
LRESULT CallHookAt(std::size_t index, int code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = CurrentQueue().m_hooks;
    if (index >= hooks.size()) {
        return 0;
    }
    return hooks[index].procedure(code, wParam, lParam);
}

} // namespace

LRESULT CallProcedureWithHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadQueue& queue = CurrentQueue();
    if (!queue.m_hooks.empty()) {
        CWPSTRUCT seen{lParam, wParam, message, window};
        WPARAM fromThisThread = queue.m_sendDepth == 0 ? 1 : 0;
        CallHookAt(0, HC_ACTION, fromThisThread, reinterpret_cast<LPARAM>(&seen));
    }
    // The procedure is read after the hooks: a hook may just have subclassed the window.
    auto target = FindWindowObject(window);
    if (!target) {
        return 0;
    }
    WNDPROC procedure = target->procedure;
    if (procedure == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return procedure(window, message, wParam, lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto target = CheckWindow(window);
    if (!target) {
        return 0;
    }
    if (target->threadId == 0 || target->threadId == GetCurrentThreadId()) {
        return CallProcedureWithHooks(window, message, wParam, lParam);
    }
    auto sent = std::make_shared<SentMessage>();
    sent->sender = CurrentQueueShared();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    if (!target->queue->SendAndWait(sent)) {
        return 0;
    }
    return sent->result; // written before `done` under the sender's lock
}

BOOL InSendMessage() {
    return CurrentQueue().m_sendDepth > 0;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    if (procedure == nullptr) {
        return 0;
    }
    return procedure(window, message, wParam, lParam);
}

HHOOK SetWindowsHookExA(int hookId, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
    if (hookId != WH_CALLWNDPROC || procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (threadId != 0 && threadId != GetCurrentThreadId()) {
        // Hooks run on their thread; only the calling thread's own chain is reachable.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto handle = reinterpret_cast<HHOOK>(g_nextHook.fetch_add(4));
    auto& hooks = CurrentQueue().m_hooks;
    hooks.insert(hooks.begin(), HookEntry{handle, procedure});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = CurrentQueue().m_hooks;
    auto found = std::find_if(hooks.begin(), hooks.end(),
                              [hook](const HookEntry& entry) { return entry.handle == hook; });
    if (found == hooks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    hooks.erase(found);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = CurrentQueue().m_hooks;
    auto found = std::find_if(hooks.begin(), hooks.end(),
                              [hook](const HookEntry& entry) { return entry.handle == hook; });
    if (found == hooks.end()) {
        return 0;
    }
    return CallHookAt(static_cast<std::size_t>(found - hooks.begin()) + 1, code, wParam, lParam);
}
