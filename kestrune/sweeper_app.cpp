#include "kestrune/sweeper_app.h"

#include "kestrune/sweeper_dialog.h"
#include "platform/base/error_codes.h"
#include "platform/base/handles.h"
#include "platform/base/last_error.h"
#include "platform/shell/named_semaphore.h"
#include "platform/user/input_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "xplook/menu_window_hook.h"

#include <iostream>

CSweeperApp::InstanceMarker::~InstanceMarker() {
    if (m_handle) {
        CloseHandle(m_handle);
    }
}

CSweeperApp::CSweeperApp() : CWinApp(nullptr), m_generator(m_sound, m_reporter) {}

CSweeperApp::~CSweeperApp() = default;

BOOL CSweeperApp::InitInstance() {
    if (ActivatePreviousInstance()) {
        return FALSE;
    }
    // For the life of the program: every popup of the marked main window gets the XP frame and
    // shadow. ExitInstance takes it away again.
    InstallMenuHook();
    m_soundTrouble.ServeOnThisThread();
    m_sound.Open(std::cerr, [this](const std::string& text) { m_soundTrouble.Tell(text); });
    {
        CSweeperDialog dialog(m_generator, m_tray);
        m_pMainWnd = &dialog;
        // Every way out of the window leads to the same shutdown, so its result is not looked at.
        dialog.DoModal();
        m_pMainWnd = nullptr;
    }
    return FALSE;
}

int CSweeperApp::ExitInstance() {
    // One removal for the one install; a copy that ended at the single-instance test installed
    // nothing, and its removal does nothing.
    RemoveMenuHook();
    return CWinApp::ExitInstance();
}

bool CSweeperApp::ActivatePreviousInstance() {
    HANDLE marker = CreateSemaphoreA(nullptr, 1, 1, m_pszExeName);
    if (marker == nullptr) {
        std::cerr << "veltrane: no running-copy marker can be made (error " << GetLastError()
                  << ": no folder of the user's own for it), so another copy may start beside "
                     "this one\n";
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        // The first copy, or a marker that could not be made at all: either way this copy runs.
        m_instanceMarker.Keep(marker);
        return false;
    }
    CloseHandle(marker);
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); IsWindow(window);
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetPropA(window, m_pszExeName)) {
            ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(window);
            SetForegroundWindow(GetLastActivePopup(window));
            break;
        }
    }
    return true;
}
