/*
 * Pins the order in which windows receive messages while they are created, activated, destroyed
 * and redrawn. The tests make windows of a recording class, trigger one operation, then filter the
 * shared log down to the messages of interest and compare the sequence. Where setup traffic would
 * get in the way, the log is cleared just before the operation. Some tests also install a Handler,
 * which sees messages as they arrive and can answer them itself by setting the result and
 * returning true.
 */
#include "user_test_support.h"

namespace {

// The log is filtered by this list, so other messages may fall anywhere. It also names messages
// the creation test does not expect, such as WM_PAINT and WM_KILLFOCUS, so that one arriving too
// early fails the comparison.
const std::vector<UINT> kLifecycle = {
    WM_NCCREATE,   WM_NCCALCSIZE,        WM_CREATE,           WM_SIZE,       WM_MOVE,
    WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
    WM_SETFOCUS,   WM_KILLFOCUS,         WM_NCPAINT,          WM_PAINT,      WM_DESTROY,
    WM_NCDESTROY};

class MessageOrder : public WindowTest {};

} // namespace

TEST_F(MessageOrder, CreatingAVisibleWindowCreatesShowsActivatesAndThenPaints) {
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    ASSERT_NE(window, nullptr);
    std::vector<UINT> created = MessagesOf(window, kLifecycle);
    // WM_WINDOWPOSCHANGED closes the sequence: activation and focus happen inside the position
    // change that shows the window.
    std::vector<UINT> expected = {
        WM_NCCREATE,        WM_NCCALCSIZE,        WM_CREATE,     WM_SIZE,     WM_MOVE,
        WM_SHOWWINDOW,      WM_WINDOWPOSCHANGING, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
        WM_WINDOWPOSCHANGED};
    EXPECT_EQ(created, expected);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetFocus(), window);

    // Painting is left to the message loop, so it is checked apart from creation, after a pump.
    Log().clear();
    Pump();
    std::vector<UINT> painted = MessagesOf(window, {WM_NCPAINT, WM_PAINT});
    EXPECT_EQ(painted, (std::vector<UINT>{WM_NCPAINT, WM_PAINT}));
    Log().clear();
    Pump();
    EXPECT_EQ(Count(window, WM_PAINT), 0) << "a validated window is not painted again";
}

TEST_F(MessageOrder, ActivationDeactivatesTheOldWindowBeforeActivatingTheNew) {
    HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND second = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    Log().clear();
    // The second window was created last and is the active one, so this call has to switch between
    // the two.
    SetActiveWindow(first);
    std::vector<std::pair<HWND, UINT>> seen;
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_NCACTIVATE || entry.message == WM_ACTIVATE ||
            entry.message == WM_SETFOCUS || entry.message == WM_KILLFOCUS) {
            seen.emplace_back(entry.window, entry.message);
        }
    }
    // Focus moves only after both windows have been told of the activation change.
    std::vector<std::pair<HWND, UINT>> expected = {{second, WM_NCACTIVATE}, {second, WM_ACTIVATE},
                                                   {first, WM_NCACTIVATE},  {first, WM_ACTIVATE},
                                                   {second, WM_KILLFOCUS},  {first, WM_SETFOCUS}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), first) << "activation raises";
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_ACTIVATE) {
            EXPECT_EQ(LOWORD(entry.wParam), entry.window == first ? WA_ACTIVE : WA_INACTIVE);
        }
    }
}

TEST_F(MessageOrder, DestroyHidesThenSendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, parent, 0, "Recorder", 7);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, child, 0, "Recorder", 8);
    Pump();
    Log().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> seen;
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY ||
            entry.message == WM_WINDOWPOSCHANGED) {
            seen.emplace_back(entry.window, entry.message);
        }
    }
    // The one WM_WINDOWPOSCHANGED is the parent being hidden; the descendants get none of their
    // own. WM_DESTROY then travels down the tree and WM_NCDESTROY comes back up, from grandchild
    // to parent.
    std::vector<std::pair<HWND, UINT>> expected = {
        {parent, WM_WINDOWPOSCHANGED}, {parent, WM_DESTROY},       {child, WM_DESTROY},
        {grandchild, WM_DESTROY},      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},
        {parent, WM_NCDESTROY}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(MessageOrder, OwnedWindowsGoBeforeTheirOwnerAndPropertiesLastThroughNcDestroy) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND owned = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 100, 80, owner);
    ASSERT_TRUE(SetPropA(owner, "Marker", reinterpret_cast<HANDLE>(1234)));
    HANDLE seenInNcDestroy = nullptr;
    Handler() = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (window == owner && message == WM_NCDESTROY) {
            // The property was set as "Marker" and is read as "marker", so this also checks that
            // names ignore case. It must still be there in the window's last message.
            seenInNcDestroy = GetPropA(window, "marker");
        }
        return false;
    };
    Log().clear();
    DestroyWindow(owner);
    std::vector<HWND> destroyed;
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_DESTROY) {
            destroyed.push_back(entry.window);
        }
    }
    EXPECT_EQ(destroyed, (std::vector<HWND>{owned, owner}));
    EXPECT_EQ(seenInNcDestroy, reinterpret_cast<HANDLE>(1234));
}

TEST_F(MessageOrder, RefusedCreationLeavesNoWindow) {
    for (UINT refused : {WM_NCCREATE, WM_CREATE}) {
        SCOPED_TRACE(refused);
        Handler() = [refused](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
            // The two messages refuse in different ways: WM_NCCREATE with FALSE, WM_CREATE with
            // -1, since 0 from WM_CREATE means to carry on.
            if (message == refused) {
                *result = message == WM_CREATE ? -1 : FALSE;
                return true;
            }
            return false;
        };
        Log().clear();
        HWND window = CreateWindowExA(0, "Recorder", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
        EXPECT_EQ(window, nullptr);
        ASSERT_FALSE(Log().empty());
        // The call returned null, so the handle of the half-made window has to come from the log.
        EXPECT_FALSE(IsWindow(Log().front().window));
    }
}

TEST_F(MessageOrder, RedrawNowPaintsAtOnceWithErasingAndThenTheChildren) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent);
    Pump();
    Log().clear();
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    std::vector<std::pair<HWND, UINT>> seen;
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_PAINT || entry.message == WM_ERASEBKGND) {
            seen.emplace_back(entry.window, entry.message);
        }
    }
    // No pump is needed, as RDW_UPDATENOW paints before the call returns. The erase follows
    // WM_PAINT because BeginPaint sends it while the paint is being handled.
    std::vector<std::pair<HWND, UINT>> expected = {
        {parent, WM_PAINT}, {parent, WM_ERASEBKGND}, {child, WM_PAINT}, {child, WM_ERASEBKGND}};
    EXPECT_EQ(seen, expected);
    Log().clear();
    // Without RDW_ERASE the parent gets no WM_ERASEBKGND, and RDW_NOCHILDREN keeps the child out.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    EXPECT_EQ(MessagesOf(parent, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));
    EXPECT_EQ(Count(child, WM_PAINT), 0);
}
