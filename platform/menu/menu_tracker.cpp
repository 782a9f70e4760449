/*
 * Runs a menu modally: it takes over the thread's messages and turns mouse and key input into
 * selections, opened and closed popups and at most one chosen command. RunMenuLoop creates a
 * MenuLoop, whose Run calls Start, passes messages to Handle until m_done is set, and lets Finish
 * undo the setup. Open popups form the stack m_levels, which OpenPopup grows and CloseFrom shrinks
 * from its inner end. The selection inside a popup lives in the menu's record, shared with
 * painting, and is read back with SelectedIn. Messages to the owner may run any code, so they are
 * sent outside WithMenu.
 */
#include "platform/menu/menu_tracker.h"

#include "platform/gdi/gdi.h"
#include "platform/menu/menu_paint.h"
#include "platform/menu/menu_window.h"
#include "platform/user/display_driver.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <cctype>

namespace {

class MenuLoop;
// The menu loop the thread runs now, if any. The thread's other state is in platform/user's
// UiThreadState; this stays in the menu layer, which owns the loop's type, as that layer lies
// above platform/user and its record must not name menu types.
thread_local MenuLoop* t_running = nullptr;

// Grayed items can be highlighted with the arrow keys but not run; Runnable is the stricter test,
// for opening and choosing.
bool Selectable(const MenuItem& item) {
    return !item.IsSeparator();
}

bool Runnable(const MenuItem& item) {
    return !item.IsSeparator() && !item.IsGrayed();
}

// Copies the item out, so the caller can send messages while using it. For a bad index or a handle
// that is no menu, `out` stays as it was; callers that ignore the result then see a default item
// without a submenu.
bool ItemAt(HMENU menu, int index, MenuItem& out) {
    bool found = false;
    WithMenu(menu, [&](MenuObject& object) {
        if (index >= 0 && index < static_cast<int>(object.items.size())) {
            out = object.items[index];
            found = true;
        }
    });
    return found;
}

POINT ScreenPointOf(const MSG& message) {
    POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    // Non-client mouse messages already carry screen coordinates; the client ones handled here are
    // relative to their window and need converting.
    bool nonClient = message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK;
    if (!nonClient && message.hwnd != nullptr) {
        ClientToScreen(message.hwnd, &at);
    }
    return at;
}

// One tracking session, alive for a single RunMenuLoop call. A message handler may start another
// session inside it, which is why Run remembers the outer one.
class MenuLoop {
public:
    explicit MenuLoop(const MenuTrackRequest& request)
        : m_request(request), m_keyboard(request.keyboard) {}

    MenuTrackResult Run();
    // Only raises the flag: Run stops at its next test, and Finish still closes the popups and
    // informs the owner.
    void Cancel() { m_done = true; }
    // A menu loop run inside this one has ended and taken the display's grab with it.
    void LostGrab() { m_grabbed = nullptr; }

private:
    struct Level {
        HMENU menu;
        bool system;
        HWND window; // kept here too: a menu destroyed while shown must not leave it behind
    };

    void Start();
    void Finish();
    void HoldInput();
    void Handle(MSG& message);
    void OnMouse(const MSG& message);
    void OnMouseMove(POINT at);
    void OnButtonDown(POINT at);
    void OnButtonUp(POINT at, bool right);
    void OnKey(UINT key);
    void OnChar(char character);
    void OnMenuChar(char character, HMENU menu, bool bar);
    void MoveSelection(int step);
    void MoveBar(int step);

    bool HitPopup(POINT at, std::size_t* depth, int* index) const;
    int HitBar(POINT at) const;
    HWND TopWindow() const;
    int SelectedIn(HMENU menu) const;

    void OpenBarItem(int index, bool selectFirst);
    void OpenSubmenu(std::size_t depth, int index, bool selectFirst);
    void OpenPopup(HMENU menu, int position, POINT at, int avoidLeft, UINT align, bool system);
    void CloseFrom(std::size_t depth);
    void Select(std::size_t depth, int index, bool byMouse);
    void SelectBar(int index);
    void Activate(std::size_t depth, int index);
    void Choose(UINT command, bool system);

    MenuTrackRequest m_request;
    std::vector<Level> m_levels; // open popups, outermost first
    int m_barSelected = -1;
    // Also decides whether mnemonic underlines show. Navigation keys set it and nothing clears it,
    // so once shown they stay for the rest of the session, even if the mouse takes over.
    bool m_keyboard;
    bool m_done = false;
    HWND m_grabbed = nullptr; // the window the display's pointer and keyboard grab is on
    MenuTrackResult m_result;
};

MenuTrackResult MenuLoop::Run() {
    MenuLoop* outer = t_running;
    t_running = this;
    Start();
    HoldInput();
    MSG message{};
    while (!m_done) {
        // Peeking first shows when the queue is empty. The owner gets WM_ENTERIDLE just then,
        // before GetMessageA blocks.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!(m_request.flags & TPM_NONOTIFY)) {
                SendMessageA(m_request.owner, WM_ENTERIDLE, MSGF_MENU,
                             reinterpret_cast<LPARAM>(TopWindow()));
            }
            // The owner may have ended the menu, or gone, while it idled.
            if (m_done || GetCapture() != m_request.owner) {
                break;
            }
            if (!GetMessageA(&message, nullptr, 0, 0)) {
                // GetMessageA returned 0 and so took WM_QUIT from the queue. It is posted again so
                // that the message loop around the menu ends too.
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
        }
        Handle(message);
        if (GetCapture() != m_request.owner) {
            m_done = true; // someone else took the mouse: the menu gives up
        }
        if (!m_done) {
            // Handling the message may have opened or closed the outermost popup, so the grab may
            // have to move. Once the loop is done, Finish gives it up instead.
            HoldInput();
        }
    }
    Finish();
    t_running = outer;
    if (outer != nullptr) {
        // The outer loop forgets its grab, so its next HoldInput sees a difference and takes it
        // again.
        outer->LostGrab();
    }
    return m_result;
}

// While the menu is tracked the display sends it every press and key, even those meant for
// other programs' windows, so that a press anywhere else closes it. The grab is held on the
// outermost open popup (the menu is drawn there, and it is shown even when its owner is not),
// or on the owner's frame for a menu bar with nothing open.
void MenuLoop::HoldInput() {
    HWND wanted =
        m_levels.empty() ? GetAncestor(m_request.owner, GA_ROOT) : m_levels.front().window;
    // A hidden window cannot hold the grab, so none is held until there is a visible one.
    if (wanted != nullptr && !IsWindowVisible(wanted)) {
        wanted = nullptr;
    }
    if (wanted == m_grabbed) {
        return;
    }
    // The old grab is given up explicitly only when no window follows; otherwise the new grab is
    // simply requested in its place.
    if (m_grabbed != nullptr && wanted == nullptr) {
        Display().GrabInput(m_grabbed, false);
    }
    if (wanted != nullptr) {
        Display().GrabInput(wanted, true);
    }
    m_grabbed = wanted;
}

void MenuLoop::Start() {
    bool popupMode = m_request.bar == nullptr;
    SendMessageA(m_request.owner, WM_ENTERMENULOOP, popupMode, 0);
    HMENU first = popupMode ? m_request.popup : m_request.bar;
    SendMessageA(m_request.owner, WM_INITMENU, reinterpret_cast<WPARAM>(first), 0);
    // The capture must be held before the first message is handled, because Run ends as soon as
    // the owner does not have it.
    SetCapture(m_request.owner);
    if (popupMode) {
        OpenPopup(m_request.popup, 0, m_request.at, m_request.at.x, m_request.flags,
                  m_request.systemMenu);
        if (m_keyboard) {
            MoveSelection(1);
        }
        return;
    }
    // Stored before the first item is selected or opened, so the first repaint already shows or
    // hides the underlines correctly.
    WithMenu(m_request.bar, [&](MenuObject& object) { object.hideAccelerators = !m_keyboard; });
    if (m_request.openBarPopup) {
        OpenBarItem(m_request.barItem, m_keyboard);
    } else {
        // Only highlights the bar item; a later key, press or mnemonic opens it.
        SelectBar(m_request.barItem);
    }
}

void MenuLoop::Finish() {
    // The grab is released while its window still exists, before CloseFrom destroys the popups.
    if (m_grabbed != nullptr) {
        Display().GrabInput(m_grabbed, false);
        m_grabbed = nullptr;
    }
    CloseFrom(0);
    if (m_request.bar != nullptr) {
        WithMenu(m_request.bar, [](MenuObject& object) {
            object.selected = -1;
            object.hot = -1;
            object.hideAccelerators = true;
        });
        RefreshMenuBar(m_request.owner);
    }
    // If another window has taken the capture, which is one way the loop ends, it must keep it.
    if (GetCapture() == m_request.owner) {
        ReleaseCapture();
    }
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed, so it can clear a
    // status line, for example.
    SendMessageA(m_request.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(m_request.owner, WM_EXITMENULOOP, m_request.bar == nullptr, 0);
}

void MenuLoop::Handle(MSG& message) {
    UINT id = message.message;
    if ((id >= WM_MOUSEFIRST && id <= WM_MOUSELAST) ||
        (id >= WM_NCMOUSEMOVE && id <= WM_NCMBUTTONDBLCLK)) {
        OnMouse(message);
    } else if (id == WM_KEYDOWN || id == WM_SYSKEYDOWN) {
        // Translating queues the character message that reaches OnChar later; without it mnemonics
        // would not work. The key itself is not dispatched, so the focused window does not see it.
        TranslateMessage(&message);
        OnKey(static_cast<UINT>(message.wParam));
    } else if (id == WM_CHAR || id == WM_SYSCHAR) {
        OnChar(static_cast<char>(message.wParam));
    } else if (id != WM_KEYUP && id != WM_SYSKEYUP) {
        // Painting, timers and other messages still reach their windows, so the program stays
        // alive behind the menu. Key releases are dropped.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void MenuLoop::OnMouse(const MSG& message) {
    POINT at = ScreenPointOf(message);
    switch (message.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        OnMouseMove(at);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        OnButtonDown(at);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        OnButtonUp(at, false);
        break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        OnButtonUp(at, true);
        break;
    default:
        // Other mouse messages, such as those of the wheel, end here and reach no window.
        break;
    }
}

// Finds the popup under a screen point. True with an index of -1 means inside the popup but on no
// item, such as its border; on false the outputs are not written.
bool MenuLoop::HitPopup(POINT at, std::size_t* depth, int* index) const {
    // Goes from the innermost popup outwards, since a submenu may overlap its parent and lies on
    // top. The test before the decrement lets the unsigned index end at 0: three levels give 2, 1,
    // 0.
    for (std::size_t i = m_levels.size(); i-- > 0;) {
        MenuObject object;
        if (!SnapshotMenu(m_levels[i].menu, object) || object.window == nullptr) {
            continue;
        }
        RECT windowRect{};
        GetWindowRect(object.window, &windowRect);
        if (!PtInRect(&windowRect, at)) {
            continue;
        }
        POINT local = at;
        ScreenToClient(object.window, &local);
        *depth = i;
        *index = -1;
        for (std::size_t item = 0; item < object.items.size(); ++item) {
            // PtInRect leaves out the right and bottom edges, so of two rows meeting at y = 19
            // only the lower one matches there.
            if (PtInRect(&object.items[item].rect, local)) {
                *index = static_cast<int>(item);
            }
        }
        return true;
    }
    return false;
}

int MenuLoop::HitBar(POINT at) const {
    MenuObject object;
    if (m_request.bar == nullptr || !SnapshotMenu(m_request.bar, object)) {
        return -1;
    }
    RECT windowRect{};
    GetWindowRect(m_request.owner, &windowRect);
    // Bar rectangles count from the window's corner, not the client area's, so ScreenToClient
    // would be wrong here. With the window at (100, 50), the point (130, 75) becomes (30, 25).
    POINT local{at.x - windowRect.left, at.y - windowRect.top};
    for (std::size_t item = 0; item < object.items.size(); ++item) {
        if (PtInRect(&object.items[item].rect, local)) {
            return static_cast<int>(item);
        }
    }
    return -1;
}

HWND MenuLoop::TopWindow() const {
    HWND window = nullptr;
    if (!m_levels.empty()) {
        WithMenu(m_levels.back().menu, [&](MenuObject& object) { window = object.window; });
    }
    return window;
}

// Gives -1 both when nothing is selected and when the menu no longer exists.
int MenuLoop::SelectedIn(HMENU menu) const {
    int selected = -1;
    WithMenu(menu, [&](MenuObject& object) { selected = object.selected; });
    return selected;
}

void MenuLoop::OnMouseMove(POINT at) {
    std::size_t depth = 0;
    int index = -1;
    if (HitPopup(at, &depth, &index)) {
        // Over the border the selection stays as it is.
        if (index < 0) {
            return;
        }
        bool moved = index != SelectedIn(m_levels[depth].menu);
        if (moved) {
            // An open submenu belongs to the item being left, so it goes before the new item is
            // selected.
            CloseFrom(depth + 1);
            Select(depth, index, true);
        }
        // Resting on an item whose submenu is not open (it was just selected, or closed with
        // Left) opens it.
        MenuItem item;
        // The size test means that no submenu is open below this popup. Without it each small move
        // over the parent item would open the submenu again.
        if (m_levels.size() == depth + 1 && ItemAt(m_levels[depth].menu, index, item) &&
            item.submenu != nullptr && Runnable(item)) {
            OpenSubmenu(depth, index, false);
        }
        return;
    }
    int barIndex = HitBar(at);
    // A move within the selected bar item is ignored, or its popup would close and reopen at every
    // step.
    if (barIndex >= 0 && barIndex != m_barSelected) {
        // Must be read before CloseFrom empties the levels. With a popup open, sliding along the
        // bar opens the neighbour; otherwise only the highlight moves.
        bool wasOpen = !m_levels.empty();
        CloseFrom(0);
        wasOpen ? OpenBarItem(barIndex, false) : SelectBar(barIndex);
    }
}

void MenuLoop::OnButtonDown(POINT at) {
    std::size_t depth = 0;
    int index = -1;
    if (HitPopup(at, &depth, &index)) {
        return; // items act on release
    }
    int barIndex = HitBar(at);
    if (barIndex < 0) {
        m_done = true; // a press outside every menu closes them all
        return;
    }
    MenuItem item;
    ItemAt(m_request.bar, barIndex, item);
    // A bar item without a submenu is a command and runs on the press, unlike popup items. A
    // grayed one leaves the menu open.
    if (item.submenu == nullptr) {
        if (Runnable(item)) {
            Choose(item.id, false);
        }
        return;
    }
    if (barIndex == m_barSelected && !m_levels.empty()) {
        m_done = true; // a second press on the open item closes it
        return;
    }
    CloseFrom(0);
    OpenBarItem(barIndex, false);
}

void MenuLoop::OnButtonUp(POINT at, bool right) {
    bool popupMode = m_request.bar == nullptr;
    // In a popup tracked by itself the right button chooses only if the caller asked for it; under
    // a bar it works like the left one.
    if (right && popupMode && !(m_request.flags & TPM_RIGHTBUTTON)) {
        return;
    }
    std::size_t depth = 0;
    int index = -1;
    if (!HitPopup(at, &depth, &index) || index < 0) {
        return; // releasing on the bar or elsewhere leaves the menu open
    }
    MenuItem item;
    // Releasing on a separator, a grayed item or one with a submenu chooses nothing and keeps the
    // menu open.
    if (ItemAt(m_levels[depth].menu, index, item) && item.submenu == nullptr && Runnable(item)) {
        Choose(item.id, m_levels[depth].system);
    }
}

void MenuLoop::OnKey(UINT key) {
    switch (key) {
    case VK_ESCAPE:
        // Escape goes back one step. With a bar popup and its submenu open, the first press closes
        // the submenu, the second the popup, leaving the bar item highlighted, and the third ends
        // the menu. Without a bar, the outermost popup ends it at once.
        if (m_levels.size() > 1 || (m_levels.size() == 1 && m_request.bar != nullptr)) {
            CloseFrom(m_levels.size() - 1);
            m_keyboard = true;
        } else {
            m_done = true;
        }
        break;
    case VK_MENU:
    case VK_F10:
        m_done = true;
        break;
    case VK_UP:
    case VK_DOWN:
        m_keyboard = true;
        if (m_levels.empty() && m_request.bar != nullptr) {
            // With only the bar highlighted, Up and Down both open its item.
            OpenBarItem(m_barSelected, true);
        } else {
            MoveSelection(key == VK_DOWN ? 1 : -1);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        m_keyboard = true;
        if (key == VK_LEFT && m_levels.size() > 1) {
            // Left closes just the innermost submenu. From the outermost popup it falls through to
            // MoveBar, as Right does on an item without a submenu; without a bar that does
            // nothing.
            CloseFrom(m_levels.size() - 1);
        } else if (key == VK_RIGHT && !m_levels.empty() &&
                   GetSubMenu(m_levels.back().menu, SelectedIn(m_levels.back().menu)) != nullptr) {
            OpenSubmenu(m_levels.size() - 1, SelectedIn(m_levels.back().menu), true);
        } else {
            MoveBar(key == VK_RIGHT ? 1 : -1);
        }
        break;
    case VK_RETURN:
        if (m_levels.empty() && m_request.bar != nullptr) {
            OpenBarItem(m_barSelected, true);
        } else if (!m_levels.empty()) {
            Activate(m_levels.size() - 1, SelectedIn(m_levels.back().menu));
        }
        break;
    default:
        break;
    }
}

void MenuLoop::OnChar(char character) {
    // Return, Escape and the like also arrive as characters, after OnKey has handled them. They
    // must not be looked up as mnemonics or sent to the owner.
    if (static_cast<unsigned char>(character) < 0x20) {
        return;
    }
    bool bar = m_levels.empty();
    HMENU menu = bar ? m_request.bar : m_levels.back().menu;
    MenuObject object;
    if (menu == nullptr || !SnapshotMenu(menu, object)) {
        return;
    }
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    std::vector<int> matches;
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        // Owner-drawn items are left out of the match; if no other item matches, the owner can
        // answer for them through WM_MENUCHAR.
        if (!object.items[i].IsOwnerDrawn() && MnemonicOf(object.items[i].text) == wanted) {
            matches.push_back(static_cast<int>(i));
        }
    }
    int current = bar ? m_barSelected : object.selected;
    if (matches.size() == 1) {
        // A single match acts at once: on the bar it opens, in a popup it runs or opens its
        // submenu.
        bar ? OpenBarItem(matches[0], true) : Activate(m_levels.size() - 1, matches[0]);
    } else if (matches.size() > 1) {
        // Several items share the letter: each press selects the next of them.
        int next = matches[0];
        // With matches at 1, 4 and 6, a selection at 4 moves to 6. From 6 no match is greater, so
        // `next` keeps its first value and wraps to 1.
        for (int match : matches) {
            if (match > current) {
                next = match;
                break;
            }
        }
        bar ? SelectBar(next) : Select(m_levels.size() - 1, next, false);
    } else {
        OnMenuChar(character, menu, bar);
    }
}

// Asks the owner about a character that matched no mnemonic. The answer's high word is the action
// and its low word an item position; an owner that returns 0 leaves the menu unchanged.
void MenuLoop::OnMenuChar(char character, HMENU menu, bool bar) {
    UINT flags = 0;
    if (!bar) {
        flags = MF_POPUP | (m_levels.back().system ? MF_SYSMENU : 0);
    }
    LRESULT answer =
        SendMessageA(m_request.owner, WM_MENUCHAR,
                     MAKEWPARAM(static_cast<unsigned char>(character), static_cast<int>(flags)),
                     reinterpret_cast<LPARAM>(menu));
    int position = LOWORD(static_cast<DWORD_PTR>(answer));
    switch (HIWORD(static_cast<DWORD_PTR>(answer))) {
    case MNC_EXECUTE:
        bar ? OpenBarItem(position, true) : Activate(m_levels.size() - 1, position);
        break;
    case MNC_SELECT:
        bar ? SelectBar(position) : Select(m_levels.size() - 1, position, false);
        break;
    case MNC_CLOSE:
        m_done = true;
        break;
    default:
        break;
    }
}

void MenuLoop::MoveSelection(int step) {
    if (m_levels.empty()) {
        return;
    }
    std::size_t depth = m_levels.size() - 1;
    MenuObject object;
    if (!SnapshotMenu(m_levels[depth].menu, object) || object.items.empty()) {
        return;
    }
    int count = static_cast<int>(object.items.size());
    // With nothing selected the start lies just outside the list. In a menu of five, Down computes
    // (-1 + 1 + 5) % 5 = 0 and Up (5 - 1 + 5) % 5 = 4.
    int index = object.selected < 0 ? (step > 0 ? -1 : count) : object.selected;
    // One round at most, so a menu made only of separators ends with the selection unchanged.
    for (int tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        if (Selectable(object.items[index])) {
            CloseFrom(depth + 1);
            Select(depth, index, false);
            return;
        }
    }
}

void MenuLoop::MoveBar(int step) {
    int count = GetMenuItemCount(m_request.bar);
    if (m_request.bar == nullptr || count <= 0) {
        return;
    }
    bool wasOpen = !m_levels.empty();
    // Adding the count keeps the left operand from going negative: with four items, Left from 0
    // gives (0 - 1 + 4) % 4 = 3. No selection counts as item 0.
    int index = ((m_barSelected < 0 ? 0 : m_barSelected) + step + count) % count;
    CloseFrom(0);
    wasOpen ? OpenBarItem(index, true) : SelectBar(index);
}

// Expects that no popup is open, since OpenPopup adds to the levels; callers close them first. An
// item without a submenu is only highlighted.
void MenuLoop::OpenBarItem(int index, bool selectFirst) {
    SelectBar(index);
    MenuItem item;
    if (!ItemAt(m_request.bar, index, item) || item.submenu == nullptr) {
        return;
    }
    RECT windowRect{};
    GetWindowRect(m_request.owner, &windowRect);
    RECT rect = item.rect;
    // The stored rectangle is relative to the window, while the popup is placed in screen
    // coordinates.
    OffsetRect(&rect, windowRect.left, windowRect.top);
    OpenPopup(item.submenu, index, POINT{rect.left, rect.bottom}, rect.right, TPM_LEFTALIGN, false);
    if (selectFirst) {
        MoveSelection(1);
    }
}

void MenuLoop::OpenSubmenu(std::size_t depth, int index, bool selectFirst) {
    MenuObject parent;
    if (!SnapshotMenu(m_levels[depth].menu, parent) || index < 0 ||
        index >= static_cast<int>(parent.items.size()) || parent.window == nullptr) {
        return;
    }
    // Refers into the local copy, so it stays valid while the messages sent below change the real
    // menu.
    const MenuItem& item = parent.items[index];
    if (item.submenu == nullptr || !Runnable(item)) {
        return;
    }
    // Keeps levels 0 to `depth`, so m_levels[depth] can still be read below, where the submenu
    // takes over its system flag.
    CloseFrom(depth + 1);
    POINT corner{item.rect.right, item.rect.top};
    POINT left{item.rect.left, item.rect.top};
    ClientToScreen(parent.window, &corner);
    ClientToScreen(parent.window, &left);
    OpenPopup(item.submenu, index, corner, left.x, TPM_LEFTALIGN, m_levels[depth].system);
    if (selectFirst) {
        MoveSelection(1);
    }
}

void MenuLoop::OpenPopup(HMENU menu, int position, POINT at, int avoidLeft, UINT align,
                         bool system) {
    // Sent before the popup is measured and shown, so the owner can still fill in, check or gray
    // its items.
    SendMessageA(m_request.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(position, system ? TRUE : FALSE));
    bool hide = !m_keyboard;
    // The record keeps its values between showings, so an old selection is cleared. This fails if
    // the owner destroyed the menu while handling the message.
    if (!WithMenu(menu, [&](MenuObject& object) {
            object.selected = -1;
            object.systemMenu = system;
            object.hideAccelerators = hide;
        })) {
        return;
    }
    if (HWND window = ShowPopupWindow(menu, m_request.owner, at, avoidLeft, align)) {
        // Only a popup that got a window becomes a level, so a failed one leaves nothing to close.
        m_levels.push_back(Level{menu, system, window});
    }
}

void MenuLoop::CloseFrom(std::size_t depth) {
    // Closes from the inside out, so a submenu goes before its parent. With three open,
    // CloseFrom(1) closes levels 2 and 1; a depth at or beyond the size does nothing.
    while (m_levels.size() > depth) {
        if (m_levels.back().window == m_grabbed) {
            m_grabbed = nullptr; // the grab ends with its window
        }
        ClosePopupWindow(m_levels.back().menu);
        if (IsWindow(m_levels.back().window)) {
            DestroyWindow(m_levels.back().window);
        }
        m_levels.pop_back();
    }
}

void MenuLoop::Select(std::size_t depth, int index, bool byMouse) {
    HMENU menu = m_levels[depth].menu;
    bool hide = !m_keyboard;
    WithMenu(menu, [&](MenuObject& object) {
        object.selected = index;
        object.hideAccelerators = hide;
    });
    // The popup is repainted before the owner hears of the change, and after WithMenu has released
    // the lock.
    RefreshPopupWindow(menu);
    MenuItem item;
    if (!ItemAt(menu, index, item)) {
        return;
    }
    UINT flags = (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_HILITE |
                 (item.submenu ? MF_POPUP : 0) | (item.IsOwnerDrawn() ? MF_OWNERDRAW : 0) |
                 (m_levels[depth].system ? MF_SYSMENU : 0) | (byMouse ? MF_MOUSESELECT : 0);
    // WM_MENUSELECT names an item with a submenu by its position and a plain one by its command
    // id.
    int low = item.submenu ? index : static_cast<int>(item.id);
    SendMessageA(m_request.owner, WM_MENUSELECT, MAKEWPARAM(low, static_cast<int>(flags)),
                 reinterpret_cast<LPARAM>(menu));
}

void MenuLoop::SelectBar(int index) {
    m_barSelected = index;
    bool hide = !m_keyboard;
    WithMenu(m_request.bar, [&](MenuObject& object) {
        object.selected = index;
        // Clears the hover mark, which could otherwise remain on another item beside the
        // selection.
        object.hot = -1;
        object.hideAccelerators = hide;
    });
    RefreshMenuBar(m_request.owner);
    MenuItem item;
    if (ItemAt(m_request.bar, index, item)) {
        UINT flags = MF_HILITE | (item.submenu ? MF_POPUP : 0);
        int low = item.submenu ? index : static_cast<int>(item.id);
        SendMessageA(m_request.owner, WM_MENUSELECT, MAKEWPARAM(low, static_cast<int>(flags)),
                     reinterpret_cast<LPARAM>(m_request.bar));
    }
}

// Runs an item for Return, a mnemonic or the owner's answer to WM_MENUCHAR. An index of -1, when
// nothing is selected, is turned away by ItemAt.
void MenuLoop::Activate(std::size_t depth, int index) {
    MenuItem item;
    if (!ItemAt(m_levels[depth].menu, index, item) || !Runnable(item)) {
        return;
    }
    if (item.submenu != nullptr) {
        // The parent item is highlighted first, as a mnemonic can reach it without its being
        // selected.
        Select(depth, index, false);
        OpenSubmenu(depth, index, true);
        return;
    }
    Choose(item.id, m_levels[depth].system);
}

// Only records the choice. The caller receives it from Run after Finish has closed the popups and
// sent the final messages.
void MenuLoop::Choose(UINT command, bool system) {
    m_result.command = command;
    m_result.chosen = true;
    m_result.system = system;
    m_done = true;
}

} // namespace

MenuTrackResult RunMenuLoop(const MenuTrackRequest& request) {
    if (request.owner == nullptr || !IsWindow(request.owner)) {
        // Without a live owner there is nobody to hold the capture or get the messages, so the
        // default result is returned and no loop starts.
        return MenuTrackResult{};
    }
    MenuLoop loop(request);
    return loop.Run();
}

// Reaches only the innermost loop of the calling thread, since t_running is per thread. True means
// the loop was told to end, not that it has already ended.
bool CancelMenuLoop() {
    if (t_running == nullptr) {
        return false;
    }
    t_running->Cancel();
    return true;
}
