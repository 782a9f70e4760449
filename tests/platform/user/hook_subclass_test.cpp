/*
 * Exercises WH_CALLWNDPROC hooks, window procedure swapping, class names, window data and window
 * properties. The hooks and the fixture's handler append to one shared trace, so a test reads from
 * it the order in which a message passed through them. Hook functions and replacement procedures
 * get no user pointer, so the handles and the previous procedure they need are kept in globals. A
 * test must fill these before a message relies on them, and must remove its hooks before it ends.
 */
#include "user_test_support.h"

#include <cstring>

namespace {

HHOOK g_hook = nullptr;
HHOOK g_outerHook = nullptr;
// Set by whoever swaps the procedure, either a test or TakeoverHook, and used by ReplacementProc
// to pass messages on. It holds one procedure, so windows subclassed at the same time would have
// to share the same original.
WNDPROC g_previous = nullptr;
std::vector<std::string> g_trace;

// Records the number of each sent message before passing the call on.
LRESULT InnerHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* seen = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION) {
        g_trace.push_back("hook " + std::to_string(seen->message));
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// Marks just WM_CREATE, which gives the test a fixed place to find in the trace. Passing the call
// on is what lets the older InnerHook run after it.
LRESULT OuterHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* seen = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (seen->message == WM_CREATE) {
        g_trace.push_back("outer");
    }
    return CallNextHookEx(g_outerHook, code, wParam, lParam);
}

LRESULT ReplacementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The value 99 is the sign that the replacement is in place, since the recording procedure
    // answers 0 to the same message.
    if (message == WM_USER + 1) {
        return 99;
    }
    return CallWindowProcA(g_previous, window, message, wParam, lParam);
}

// Takes a window over while it is being created, as the menu hook does: the previous
// procedure goes into a property and the replacement takes every later message.
HHOOK g_takeover = nullptr;
LRESULT TakeoverHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* seen = reinterpret_cast<const CWPSTRUCT*>(lParam);
    char name[10] = {};
    // The length test accepts the six characters of "#32768". The property test keeps a second
    // WM_CREATE from taking the window over again: the old procedure would then be ReplacementProc
    // itself, which would call itself without end.
    if (code == HC_ACTION && seen->message == WM_CREATE &&
        GetClassNameA(seen->hwnd, name, sizeof name) == 6 && std::strcmp(name, "#32768") == 0 &&
        GetPropA(seen->hwnd, "OldProc") == nullptr) {
        LONG_PTR old = GetWindowLongA(seen->hwnd, GWL_WNDPROC);
        SetPropA(seen->hwnd, "OldProc", reinterpret_cast<HANDLE>(old));
        g_previous = reinterpret_cast<WNDPROC>(old);
        SetWindowLongA(seen->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ReplacementProc));
    }
    return CallNextHookEx(g_takeover, code, wParam, lParam);
}

class HooksAndSubclassing : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The trace is a global and outlives each test, so it must be emptied here.
        g_trace.clear();
        Handler() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
            g_trace.push_back("proc " + std::to_string(message));
            return false;
        };
    }
};

} // namespace

TEST_F(HooksAndSubclassing, TheHookSeesEverySentMessageBeforeTheProcedure) {
    // InnerHook is installed first so that OuterHook is the newer one and runs ahead of it. The
    // expected run in the trace is "outer", "hook 1", "proc 1", as WM_CREATE is 1.
    g_hook = SetWindowsHookExA(WH_CALLWNDPROC, InnerHook, nullptr, 0);
    ASSERT_NE(g_hook, nullptr);
    g_outerHook = SetWindowsHookExA(WH_CALLWNDPROC, OuterHook, nullptr, 0);
    HWND window = Make(WS_POPUP, 0, 0, 50, 50);
    ASSERT_NE(window, nullptr);
    // InnerHook also records messages other than WM_CREATE, so the marker is searched for and not
    // expected at the front.
    auto created = std::find(g_trace.begin(), g_trace.end(), "outer");
    ASSERT_NE(created, g_trace.end()) << "the newest hook runs first";
    EXPECT_EQ(*(created + 1), "hook " + std::to_string(WM_CREATE));
    EXPECT_EQ(*(created + 2), "proc " + std::to_string(WM_CREATE));

    g_trace.clear();
    PostMessageA(window, WM_USER + 5, 0, 0);
    Pump();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"proc " + std::to_string(WM_USER + 5)}))
        << "posted messages do not pass the hook";

    ASSERT_TRUE(UnhookWindowsHookEx(g_hook));
    ASSERT_TRUE(UnhookWindowsHookEx(g_outerHook));
    // The handle is stale after the first removal, and a second one must report failure.
    EXPECT_FALSE(UnhookWindowsHookEx(g_hook));
    g_trace.clear();
    SendMessageA(window, WM_USER + 6, 0, 0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"proc " + std::to_string(WM_USER + 6)}));
}

TEST_F(HooksAndSubclassing, SwappingTheProcedureSubclassesAndSwappingBackUndoesIt) {
    HWND window = Make(WS_POPUP, 0, 0, 50, 50);
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 0);
    // SetWindowLongA returns the value it replaces, which makes fetching the old procedure and
    // installing the new one a single step.
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ReplacementProc)));
    // What comes back must be the real procedure address, so that it can be compared and later
    // restored.
    EXPECT_EQ(g_previous, &WindowTest::RecordingProc);
    EXPECT_EQ(GetWindowLongA(window, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(ReplacementProc));
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 99);
    g_trace.clear();
    SendMessageA(window, WM_USER + 2, 0, 0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"proc " + std::to_string(WM_USER + 2)}))
        << "the replacement passes other messages on";

    // Putting the saved procedure back makes the answer 0 again.
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 0);
}

TEST_F(HooksAndSubclassing, AHookCanTakeOverAMenuWindowAsItIsCreated) {
    WNDCLASSA menuClass{};
    menuClass.lpfnWndProc = WindowTest::RecordingProc;
    menuClass.lpszClassName = "#32768";
    RegisterClassA(&menuClass);
    g_takeover = SetWindowsHookExA(WH_CALLWNDPROC, TakeoverHook, nullptr, 0);
    // Both windows are created while the hook is active, so the second one shows that the class
    // name decides which is taken over.
    HWND menu = Make(WS_POPUP, 0, 0, 50, 50, nullptr, 0, "#32768");
    HWND other = Make(WS_POPUP, 0, 0, 50, 50);
    EXPECT_NE(GetPropA(menu, "OldProc"), nullptr);
    EXPECT_EQ(GetPropA(other, "OldProc"), nullptr);
    EXPECT_EQ(SendMessageA(menu, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(SendMessageA(other, WM_USER + 1, 0, 0), 0);
    // Left installed, the hook would also run for windows that later tests create.
    UnhookWindowsHookEx(g_takeover);
}

TEST_F(HooksAndSubclassing, WindowDataAndClassNames) {
    HWND window = Make(WS_POPUP | WS_BORDER, 0, 0, 50, 50, nullptr, WS_EX_TOOLWINDOW);
    char name[10];
    EXPECT_EQ(GetClassNameA(window, name, sizeof name), 8);
    EXPECT_STREQ(name, "Recorder");
    char small[4];
    // The buffer size includes the terminator: 4 bytes hold "Rec" and a null, and the returned
    // length is 3.
    EXPECT_EQ(GetClassNameA(window, small, sizeof small), 3);
    EXPECT_STREQ(small, "Rec");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_BORDER, WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW,
              WS_EX_TOOLWINDOW);
    SetWindowLongA(window, GWL_USERDATA, 77);
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), 77);
    // The last argument becomes the child's identifier, which must read the same through GWL_ID,
    // GetDlgItem and GetDlgCtrlID.
    HWND child = Make(WS_CHILD, 0, 0, 5, 5, window, 0, "Recorder", 1234);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 1234);
    EXPECT_EQ(GetDlgItem(window, 1234), child);
    EXPECT_EQ(GetDlgCtrlID(child), 1234);
    EXPECT_TRUE(SetWindowTextA(window, "새 제목"));
    char text[32];
    // The length is counted in bytes, not letters, so strlen of the same literal gives the
    // expected value.
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), static_cast<int>(std::strlen("새 제목")));
    EXPECT_STREQ(text, "새 제목");
    WNDCLASSA again{};
    again.lpszClassName = "recorder";
    again.lpfnWndProc = WindowTest::RecordingProc;
    EXPECT_EQ(RegisterClassA(&again), 0) << "class names ignore case";
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
}

TEST_F(HooksAndSubclassing, PropertiesAreNamedWithoutRegardToCase) {
    HWND window = Make(WS_POPUP, 0, 0, 50, 50);
    EXPECT_TRUE(SetPropA(window, "XPWndProp_MenuXP", reinterpret_cast<HANDLE>(1)));
    EXPECT_EQ(GetPropA(window, "xpwndprop_menuxp"), reinterpret_cast<HANDLE>(1));
    // Setting the name in other capitals replaces the value instead of adding a second entry.
    // Removal therefore returns 2, and nothing is left behind, not even the first value 1.
    EXPECT_TRUE(SetPropA(window, "XPWNDPROP_MENUXP", reinterpret_cast<HANDLE>(2)));
    EXPECT_EQ(RemovePropA(window, "XPWndProp_MenuXP"), reinterpret_cast<HANDLE>(2));
    EXPECT_EQ(GetPropA(window, "XPWndProp_MenuXP"), nullptr);
    EXPECT_EQ(RemovePropA(window, "XPWndProp_MenuXP"), nullptr);
}
