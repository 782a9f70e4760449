#include "tarvello/resident_about_box.h"

#include "platform/base/error_codes.h"
#include "platform/base/module_path.h"
#include "platform/registry/registry.h"
#include "tarvello/resources/tarvello_ids.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CResidentAboutBox, CDialog)
ON_BN_CLICKED(IDC_EXIT_BUTTON, OnExitButton)
ON_BN_CLICKED(IDC_AUTORUN_BUTTON, OnAutoRunButton)
END_MESSAGE_MAP()

CResidentAboutBox::CResidentAboutBox() : CDialog(IDD_ABOUTBOX, nullptr) {}

void CResidentAboutBox::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
}

void CResidentAboutBox::OnExitButton() {
    // The process ends here, inside the modal box: static objects are destroyed, but the
    // message loop is never left, so ExitInstance does not run and the tray icon is left for
    // the host to drop when our window goes.
    std::exit(0);
}

void CResidentAboutBox::OnAutoRunButton() {
    char path[kAutostartDataSize] = {};
    GetModuleFileNameA(nullptr, path, kAutostartDataSize);
    // A path too long for the buffer is cut; the value must still be a terminated string.
    path[kAutostartDataSize - 1] = '\0';
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return; // no rights to register: nothing is said
    }
    RegSetValueExA(key, "Veltrane", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   kAutostartDataSize);
    RegCloseKey(key);
}
