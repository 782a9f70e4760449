#include "platform/afx/cwnd_creation.h"

#include "platform/afx/cwnd.h"
#include "platform/base/threads.h"

namespace {

// The innermost creation under way on this thread, and the hook that hands its object the
// new window. A window created from inside another's creation (a child made in OnCreate) has
// a scope of its own, nested in its parent's.
thread_local AfxCreationScope* t_scope = nullptr;
thread_local HHOOK t_hook = nullptr;

} // namespace

struct AfxCreationHook {
    static LRESULT TakeOverNewWindow(int code, WPARAM wParam, LPARAM lParam) {
        const auto* seen = reinterpret_cast<const CWPSTRUCT*>(lParam);
        AfxCreationScope* scope = t_scope;
        if (code == HC_ACTION && seen && seen->message == WM_NCCREATE && scope && !scope->m_taken &&
            !CWnd::FromHandlePermanent(seen->hwnd)) {
            scope->m_taken = scope->m_object->SubclassWindow(seen->hwnd) != FALSE;
        }
        return CallNextHookEx(t_hook, code, wParam, lParam);
    }
};

AfxCreationScope::AfxCreationScope(CWnd* object) : m_object(object), m_outer(t_scope) {
    t_scope = this;
    if (!m_outer) {
        t_hook = SetWindowsHookExA(WH_CALLWNDPROC, &AfxCreationHook::TakeOverNewWindow, nullptr,
                                   GetCurrentThreadId());
    }
}

AfxCreationScope::~AfxCreationScope() {
    t_scope = m_outer;
    if (!m_outer && t_hook) {
        UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}
