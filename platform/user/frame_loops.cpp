#include "platform/user/def_window_handlers.h"
#include "platform/user/display_driver.h"
#include "platform/user/input_api.h"
#include "platform/user/input_state.h"
#include "platform/user/message_api.h"
#include "platform/user/nonclient.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_geometry.h"

namespace {

// Runs the thread's messages while the left button is held, handing each mouse position to
// `step`. Ends on button release, loss of capture, Escape or WM_QUIT (which is put back).
template <typename Step> POINT TrackWhileButtonDown(HWND window, Step step) {
    POINT last{};
    GetCursorPos(&last);
    SetCapture(window);
    MSG message{};
    while (GetCapture() == window) {
        if (!GetMessageA(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
            last = message.pt;
            step(last);
            if (message.message == WM_LBUTTONUP) {
                break;
            }
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    return last;
}

} // namespace

void RunMoveLoop(HWND window, POINT start) {
    if (!IsKeyDown(VK_LBUTTON) || !IsWindow(window)) {
        return;
    }
    RECT origin{};
    GetWindowRect(window, &origin);
    SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
    TrackWhileButtonDown(window, [&](POINT at) {
        SetWindowPos(window, nullptr, origin.left + at.x - start.x, origin.top + at.y - start.y, 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
}

void BeginMove(HWND window, WPARAM command, POINT at) {
    bool byCaption = (command & 0x000F) == static_cast<WPARAM>(HTCAPTION);
    if (byCaption && !IsKeyDown(VK_LBUTTON)) {
        return;
    }
    // The manager's move is its own modal loop, out of our sight: no WM_ENTERSIZEMOVE, and the
    // window hears of each new place as WM_WINDOWPOSCHANGED and WM_MOVE.
    HWND root = GetAncestor(window, GA_ROOT);
    if (root == window && Display().BeginManagedMove(window, !byCaption, at)) {
        if (byCaption) {
            AbandonButtonPress(VK_LBUTTON);
        }
        return;
    }
    RunMoveLoop(window, at);
}

bool TrackCaptionButton(HWND handle, LRESULT button, POINT) {
    if (!IsKeyDown(VK_LBUTTON)) {
        return false;
    }
    POINT released = TrackWhileButtonDown(handle, [](POINT) {});
    auto window = FindWindowObject(handle);
    return window && NonClientHitTest(*window, released) == button;
}
