// The menu bar in the frame, the system menu and TrackPopupMenu: the entry points into the
// menu loop, and where its result becomes a command for the owner.

#include "platform/gdi/rect_functions.h"
#include "platform/menu/menu_paint.h"
#include "platform/menu/menu_tracker.h"
#include "platform/menu/popup_intercept.h"
#include "platform/user/frame_menu_hooks.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <cctype>
#include <utility>

// Declared outside the unnamed namespace on purpose: inside it, this would name a different
// function local to this file.
void PrepareSystemMenu(HWND window, HMENU menu);

namespace {

// Posted, not sent, so the owner handles the command from its own message loop after the menu call
// has returned. The owner is checked again because it may have been destroyed while the menu was
// open. For WM_COMMAND the zero high word and zero lParam mark a menu as the source.
void Deliver(HWND owner, const MenuTrackResult& result, POINT at) {
    if (!result.chosen || !IsWindow(owner)) {
        return;
    }
    if (result.system) {
        PostMessageA(owner, WM_SYSCOMMAND, result.command, MAKELPARAM(at.x, at.y));
    } else {
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(result.command), 0), 0);
    }
}

// Index of the bar item under a screen point, or -1 when there is none or the handle is not a
// menu. Item rectangles count from the window's top-left corner, not its client area: with the
// window at (200, 100), the point (230, 110) is tested as (30, 10).
int BarItemAt(HMENU bar, HWND window, POINT screen) {
    MenuObject object;
    if (!SnapshotMenu(bar, object)) {
        return -1;
    }
    RECT windowRect{};
    GetWindowRect(window, &windowRect);
    POINT local{screen.x - windowRect.left, screen.y - windowRect.top};
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        if (PtInRect(&object.items[i].rect, local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Paints nothing when the window has no menu or its handle no longer names one.
void PaintBar(HWND window, HDC dc, const RECT& bar) {
    HMENU menu = GetMenu(window);
    if (IsMenu(menu)) {
        PaintBarItems(menu, window, dc, bar);
    }
}

// The hot item follows the pointer; a short timer notices when the pointer has left it, as
// no message says so when it moves on into the client area or off the window.
constexpr UINT_PTR kHoverTimer = 0x4D42;

// Returns true only if the hot item really changed. While an item is selected the hot one stays
// frozen, so the pointer does not light a second item beside the open one.
bool SetHot(HWND window, int index) {
    bool changed = false;
    HMENU bar = GetMenu(window);
    WithMenu(bar, [&](MenuObject& object) {
        changed = object.hot != index && object.selected < 0;
        if (changed) {
            object.hot = index;
        }
    });
    // Repaints after WithMenu has returned, as painting reads the same menu again.
    if (changed) {
        RefreshMenuBar(window);
    }
    return changed;
}

void CheckHover(HWND window, UINT, UINT_PTR, DWORD) {
    POINT cursor{};
    GetCursorPos(&cursor);
    // A window lying over the bar counts as having left it, although the point may still be inside
    // an item's rectangle.
    int index = WindowFromPoint(cursor) == window ? BarItemAt(GetMenu(window), window, cursor) : -1;
    SetHot(window, index);
    // The timer ends itself once no item is under the pointer; HoverBar starts it again.
    if (index < 0) {
        KillTimer(window, kHoverTimer);
    }
}

void HoverBar(HWND window, POINT screen) {
    int index = BarItemAt(GetMenu(window), window, screen);
    // Only a change to a real item arms the timer. Moving from one item to the next reuses the
    // same id, which restarts the one timer instead of adding another.
    if (SetHot(window, index) && index >= 0) {
        SetTimer(window, kHoverTimer, 50, CheckHover);
    }
}

void TrackBar(HWND window, POINT screen) {
    MenuTrackRequest request;
    request.owner = window;
    request.bar = GetMenu(window);
    request.barItem = BarItemAt(request.bar, window, screen);
    // A press on the empty part of the bar, or without a menu, starts nothing.
    if (request.barItem < 0) {
        return;
    }
    // Sampled before the loop runs, so it describes the press that opened the menu.
    request.buttonDown = IsKeyDown(VK_LBUTTON);
    Deliver(window, RunMenuLoop(request), screen);
}

void TrackSystem(HWND window, POINT screen) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) {
        return;
    }
    // Has to come before the loop, which shows the menu as it then stands.
    PrepareSystemMenu(window, menu);
    MenuTrackRequest request;
    request.owner = window;
    request.popup = menu;
    request.at = screen;
    request.systemMenu = true;
    // No message is passed in to tell how the menu was asked for, so a left button that is up is
    // taken to mean the keyboard.
    request.keyboard = !IsKeyDown(VK_LBUTTON);
    Deliver(window, RunMenuLoop(request), screen);
}

// Alt+letter, F10 or a lone Alt: the bar item with that mnemonic opens (0: the first item is
// selected and nothing opens). A letter no item has goes to the owner as WM_MENUCHAR.
void KeyMenu(HWND window, UINT character) {
    HMENU bar = GetMenu(window);
    MenuObject object;
    if (!SnapshotMenu(bar, object) || object.items.empty()) {
        return;
    }
    MenuTrackRequest request;
    request.owner = window;
    request.bar = bar;
    request.keyboard = true;
    request.barItem = 0;
    request.openBarPopup = character != 0;
    // Starts again from -1, which also serves as the loop's "not found yet": the first item with
    // the mnemonic wins when several share it.
    if (character != 0) {
        request.barItem = -1;
        // The mask keeps the argument within the range toupper accepts; the comparison is made in
        // upper case.
        char wanted = static_cast<char>(std::toupper(static_cast<int>(character & 0xFF)));
        for (std::size_t i = 0; i < object.items.size() && request.barItem < 0; ++i) {
            if (!object.items[i].IsOwnerDrawn() && MnemonicOf(object.items[i].text) == wanted) {
                request.barItem = static_cast<int>(i);
            }
        }
        if (request.barItem < 0) {
            LRESULT answer = SendMessageA(window, WM_MENUCHAR, MAKEWPARAM(character & 0xFF, 0),
                                          reinterpret_cast<LPARAM>(bar));
            // The owner can still choose an item: an answer of 0x00020003 has MNC_EXECUTE in the
            // high word and opens item 3. Any other action ends the call.
            if (HIWORD(static_cast<DWORD_PTR>(answer)) != MNC_EXECUTE) {
                return;
            }
            request.barItem = LOWORD(static_cast<DWORD_PTR>(answer));
        }
    }
    Deliver(window, RunMenuLoop(request), POINT{0, 0});
}

// Who sees the popups the thread tracks. Per-thread state of the menu layer, kept here rather
// than in platform/user's UiThreadState for the reason given at t_running (menu_tracker.cpp).
thread_local PopupInterceptor t_popupInterceptor;

} // namespace

// The handlers above are local to this file, so this table of pointers is how the window frame
// code reaches them. It must be installed before a frame is expected to show or track a menu.
void InstallFrameMenuHooks() {
    FrameMenuHooks hooks;
    hooks.paintMenuBar = PaintBar;
    hooks.trackMenuBar = TrackBar;
    hooks.trackSystemMenu = TrackSystem;
    hooks.keyMenu = KeyMenu;
    hooks.hoverMenuBar = HoverBar;
    SetFrameMenuHooks(hooks);
}

// Returns the previous interceptor, so a caller can put it back later. Affects only popups tracked
// on the calling thread.
PopupInterceptor SetPopupInterceptor(PopupInterceptor interceptor) {
    std::swap(t_popupInterceptor, interceptor);
    return interceptor;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsMenu(menu) || owner == nullptr || !IsWindow(owner)) {
        return FALSE;
    }
    if (t_popupInterceptor) {
        // A copy: the interceptor may replace itself.
        PopupInterceptor interceptor = t_popupInterceptor;
        // True means the interceptor has dealt with the popup: no menu is shown and the caller
        // gets FALSE.
        if (interceptor(menu, flags, owner)) {
            return FALSE;
        }
    }
    MenuTrackRequest request;
    request.owner = owner;
    request.popup = menu;
    request.at = POINT{x, y};
    request.flags = flags;
    MenuTrackResult result = RunMenuLoop(request);
    // With TPM_RETURNCMD the id is the return value, 0 if nothing was chosen, and no message is
    // posted. Without it the result is TRUE even when the menu was dismissed, so it does not tell
    // whether a command followed.
    if (flags & TPM_RETURNCMD) {
        return result.chosen ? static_cast<BOOL>(result.command) : 0;
    }
    Deliver(owner, result, request.at);
    return TRUE;
}

BOOL EndMenu() {
    return CancelMenuLoop();
}

BOOL DrawMenuBar(HWND window) {
    if (!IsWindow(window) || GetMenu(window) == nullptr) {
        return FALSE;
    }
    // RDW_FRAME extends the invalidation to the frame, where the bar lies, and works only together
    // with RDW_INVALIDATE.
    return RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, LPRECT rect) {
    MenuObject object;
    if (rect == nullptr || !SnapshotMenu(menu, object) || position >= object.items.size()) {
        return FALSE;
    }
    RECT item = object.items[position].rect;
    // Bar rectangles are relative to the window's corner and popup rectangles to the popup's
    // client area, hence two conversions. A bar item at (8, 30) in a window at (200, 100) is
    // reported at (208, 130). A popup without a window is not on the screen and has no answer;
    // rect is then left untouched.
    if (!object.popup && window != nullptr && GetMenu(window) == menu) {
        RECT windowRect{};
        GetWindowRect(window, &windowRect);
        OffsetRect(&item, windowRect.left, windowRect.top);
    } else if (object.window != nullptr) {
        POINT origin{0, 0};
        ClientToScreen(object.window, &origin);
        OffsetRect(&item, origin.x, origin.y);
    } else {
        return FALSE;
    }
    *rect = item;
    return TRUE;
}
