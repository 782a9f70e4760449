/*
 * Starts the tray program and ends it in order. The frame has to be loaded before the icon is
 * added, because its window handle goes into m_trayData and the icon's messages come back to that
 * window. The same structure is kept until exit, where it names the icon to remove.
 */
#include "tarvello/resident_app.h"

#include "platform/picture/resource_images.h"
#include "tarvello/main_frame.h"
#include "tarvello/resident_about_box.h"
#include "tarvello/resources/tarvello_ids.h"
#include "tarvello/tray_callback_message.h"

#include <cstring>

namespace {

constexpr UINT kTrayIconId = 1;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr char kTrayTip[] = "hello there";

} // namespace

BEGIN_MESSAGE_MAP(CResidentApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnShowAbout)
END_MESSAGE_MAP()

CResidentApp::CResidentApp() : CWinApp(nullptr) {}

BOOL CResidentApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    SetRegistryKey("Local AppWizard-Generated Applications");

    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        // The frame deleted itself with its window; there is nothing to run.
        m_pMainWnd = nullptr;
        return FALSE;
    }

    m_trayData.cbSize = NOTIFYICONDATAA_V1_SIZE;
    m_trayData.hWnd = frame->m_hWnd;
    m_trayData.uID = kTrayIconId;
    m_trayData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_trayData.uCallbackMessage = WM_TRAY_CALLBACK;
    m_trayData.hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    // The size counts the terminating zero, 12 bytes for the 11 characters; a longer tip must
    // still fit szTip.
    std::memcpy(m_trayData.szTip, kTrayTip, sizeof kTrayTip);
    Shell_NotifyIconA(NIM_ADD, &m_trayData);
    return TRUE;
}

int CResidentApp::ExitInstance() {
    // The shell finds the icon by window and id alone.
    m_trayData.uFlags = 0;
    Shell_NotifyIconA(NIM_DELETE, &m_trayData);
    return CWinApp::ExitInstance();
}

void CResidentApp::OnShowAbout() {
    // The box can live on the stack because DoModal returns only once it has closed.
    CResidentAboutBox about;
    about.DoModal();
}
