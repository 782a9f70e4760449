// The first copy in the cross-process tests: a program of its own on the test desktop that
// marks its main window with a property and then hides it (or, with "popup", keeps it shown
// with an owned popup open), and runs until it is ended. It says "ready" on standard output
// once its windows are in place.
//
//   x11_window_peer <property> [popup]

#include "platform/display/choice/chosen_display.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

LRESULT PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        PostQuitMessage(3); // nobody came: the test has failed or gone
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* title, RECT rect, HWND owner) {
    return CreateWindowExA(owner ? 0 : WS_EX_APPWINDOW, "X11Peer", title,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr,
                           nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x11_window_peer <property> [popup]\n");
        return 2;
    }
    if (int failed = InstallDisplayFromEnvironment(std::cerr)) {
        return failed;
    }
    bool withPopup = argc > 2 && std::strcmp(argv[2], "popup") == 0;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PeerProc;
    windowClass.lpszClassName = "X11Peer";
    RegisterClassA(&windowClass);
    HWND main = MakeWindow("Peer main", RECT{300, 200, 540, 360}, nullptr);
    ShowWindow(main, SW_SHOW);
    SetPropA(main, argv[1], reinterpret_cast<HANDLE>(1234));
    if (withPopup) {
        // As a modal box does (an About box): its owner takes no activation while it is open.
        EnableWindow(main, FALSE);
        HWND popup = MakeWindow("Peer popup", RECT{340, 240, 500, 340}, main);
        ShowWindow(popup, SW_SHOW);
    } else {
        ShowWindow(main, SW_HIDE);
    }
    SetTimer(main, 1, 60000, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
