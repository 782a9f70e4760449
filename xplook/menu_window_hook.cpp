/*
 * Takes over popup menu windows so that their frames are painted by CXPMenuWindow records. A
 * thread hook notices a menu window being created or sized, TakeOver gives it a record and
 * replaces its window procedure, and MenuWindowProc then routes messages to that record. The
 * records sit in one shared state, keyed by window handle, until the window is hidden or destroyed
 * or the last user removes the hook. Calls to InstallMenuHook and RemoveMenuHook must balance.
 */
#include "xplook/menu_window_hook.h"

#include "platform/afx/cwinapp.h"
#include "platform/afx/cwnd.h"
#include "platform/base/threads.h"
#include "platform/menu/menu_api.h"
#include "platform/user/input_api.h"
#include "platform/user/window_api.h"
#include "xplook/menu_painting.h"
#include "xplook/menu_window_mark.h"
#include "xplook/windows_version_class.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

struct MenuHookState {
    HHOOK hook = nullptr;
    // Installs not yet matched by a removal.
    int uses = 0;
    std::unordered_map<HWND, std::unique_ptr<CXPMenuWindow>> windows;
};

// Made once and never destroyed: a record's bitmap must not outlive the drawing layer's own
// statics at exit, and the last RemoveMenuHook has emptied it by then.
MenuHookState& State() {
    static auto* state = new MenuHookState;
    return *state;
}

bool IsMenuWindowClass(HWND window) {
    // The buffer holds more than the six characters wanted, so a longer class name that merely
    // begins the same fails the length test.
    char name[10] = {};
    return ::GetClassNameA(window, name, sizeof name) == 6 &&
           std::strcmp(name, kPopupMenuClass) == 0;
}

bool ForegroundIsMarked() {
    HWND foreground = ::GetForegroundWindow();
    return foreground != nullptr && IsMenuWindowMarked(CWnd::FromHandle(foreground));
}

void Subclass(HWND window) {
    if (::GetPropA(window, kOldProcProperty) != nullptr) {
        return; // already ours: taking it again would make the replacement its own previous
    }
    LONG_PTR previous = ::GetWindowLongA(window, GWL_WNDPROC);
    if (previous == 0 ||
        !::SetPropA(window, kOldProcProperty, reinterpret_cast<HANDLE>(previous))) {
        return;
    }
    // The previous procedure is stored before the replacement goes in, because MenuWindowProc
    // reads it from the property on each message and would otherwise fall back to DefWindowProcA.
    if (::SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuWindowProc)) == 0) {
        ::RemovePropA(window, kOldProcProperty);
    }
}

void TakeOver(HWND window) {
    if (!ForegroundIsMarked() || !IsMenuWindowClass(window)) {
        return;
    }
    // Also runs for a window that is already subclassed: if its record was released when it was
    // hidden, the next MN_SIZEWINDOW makes a new one.
    FindMenuWindow(window, false);
    Subclass(window);
}

void ReleaseMenuWindow(HWND window) {
    auto& windows = State().windows;
    auto found = windows.find(window);
    if (found == windows.end()) {
        return;
    }
    found->second->Release();
    windows.erase(found);
}

void ShrinkClientByShadow(LPARAM lParam) {
    // Both forms of the message start with the rectangle that becomes the client area.
    auto* client = reinterpret_cast<RECT*>(lParam);
    if (client == nullptr || !HasOwnMenuShadow()) {
        return;
    }
    // The clamp gives a window smaller than the shadow an empty client area, not an inverted one.
    client->right = std::max(client->left, client->right - CXPMenuWindow::kShadow);
    client->bottom = std::max(client->top, client->bottom - CXPMenuWindow::kShadow);
}

} // namespace

void InstallMenuHook() {
    MenuHookState& state = State();
    ++state.uses;
    if (state.hook == nullptr) {
        // The hook covers only the thread that installs it; later calls just raise the count.
        // After a failed install the handle stays null, so the next call tries again.
        state.hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &MenuHookProc, AfxGetInstanceHandle(),
                                         ::GetCurrentThreadId());
    }
}

void RemoveMenuHook() {
    MenuHookState& state = State();
    // A removal without a matching install is ignored, which keeps the count from going negative.
    if (state.uses == 0 || --state.uses > 0) {
        return;
    }
    // Released whether or not their windows still exist.
    for (auto& [window, record] : state.windows) {
        record->Release();
    }
    state.windows.clear();
    if (state.hook != nullptr) {
        ::UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
    }
}

LRESULT MenuHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* seen = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && seen != nullptr &&
        (seen->message == WM_CREATE || seen->message == MN_SIZEWINDOW)) {
        TakeOver(seen->hwnd);
    }
    return ::CallNextHookEx(State().hook, code, wParam, lParam);
}

LRESULT MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(::GetPropA(window, kOldProcProperty));
    auto passOn = [&] {
        return previous != nullptr ? ::CallWindowProcA(previous, window, message, wParam, lParam)
                                   : ::DefWindowProcA(window, message, wParam, lParam);
    };
    // Only looks up. A window stays subclassed after its record is released, and a null record
    // then leaves painting to the previous procedure.
    CXPMenuWindow* record = FindMenuWindow(window, true);
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        if (record != nullptr) {
            record->OnPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        }
        return passOn();
    case WM_NCCALCSIZE: {
        // The previous procedure must work out the client area first, since the shadow margin is
        // cut from its result.
        LRESULT result = passOn();
        ShrinkClientByShadow(lParam);
        return result;
    }
    case WM_ERASEBKGND:
        if (record != nullptr) {
            record->CaptureBackground();
        }
        return passOn();
    case WM_PRINT: {
        // Comparing the count before and after tells PrintFrame whether menu items were drawn
        // during the print.
        BYTE before = ItemsDrawnCount();
        LRESULT result = passOn();
        if (record != nullptr) {
            record->PrintFrame(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                               ItemsDrawnCount() != before);
        }
        return result;
    }
    case WM_NCPAINT:
        if (record == nullptr) {
            return passOn();
        }
        // Not passed on, so the standard frame is not painted over this one.
        record->PaintNcFrame();
        return 0;
    case WM_SHOWWINDOW:
    case WM_NCDESTROY:
        // WM_SHOWWINDOW carries FALSE when the window is being hidden, which ends the record just
        // as destruction does; being shown leaves it alone.
        if (record != nullptr && (message == WM_NCDESTROY || wParam == FALSE)) {
            ReleaseMenuWindow(window);
        }
        return passOn();
    default:
        return passOn();
    }
}

CXPMenuWindow* FindMenuWindow(HWND window, bool lookupOnly) {
    auto& windows = State().windows;
    auto found = windows.find(window);
    if (found != windows.end()) {
        return found->second.get();
    }
    if (lookupOnly) {
        return nullptr;
    }
    auto& made = windows[window];
    // The map owns the record, so the returned pointer is good only until ReleaseMenuWindow or the
    // last RemoveMenuHook erases it. Adding other windows does not move it.
    made = std::make_unique<CXPMenuWindow>(window);
    return made.get();
}

bool MenuHookInstalled() {
    return State().hook != nullptr;
}

int MenuHookUses() {
    return State().uses;
}

int MenuWindowRecords() {
    return static_cast<int>(State().windows.size());
}
