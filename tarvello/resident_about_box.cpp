#include "tarvello/resident_about_box.h"

#include "platform/afx/cwinapp.h"
#include "platform/base/error_codes.h"
#include "platform/base/module_path.h"
#include "platform/registry/registry.h"
#include "platform/user/dialogs/message_box.h"
#include "tarvello/resources/tarvello_ids.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
} // namespace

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
    DWORD length = GetModuleFileNameA(nullptr, path, kAutostartDataSize);
    // A path that does not fit with its terminating zero would be registered cut: a folder, or
    // another program. It is refused, as a missing right to write is, and the user is told.
    if (length == 0 || length >= kAutostartDataSize) {
        std::fprintf(stderr,
                     "veltrane: Cannot set program run on startup: the program's path "
                     "needs %u bytes or more, the entry holds %u\n",
                     static_cast<unsigned>(kAutostartDataSize),
                     static_cast<unsigned>(kAutostartDataSize));
        AfxMessageBox(kCannotRegister, MB_OK | MB_ICONERROR);
        return;
    }
    HKEY key = nullptr;
    LONG code = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_ALL_ACCESS, &key);
    if (code == ERROR_SUCCESS) {
        code = RegSetValueExA(key, "Veltrane", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                              kAutostartDataSize);
        RegCloseKey(key);
    }
    if (code != ERROR_SUCCESS) {
        std::string where = RegistryLocation(HKEY_LOCAL_MACHINE, kRunKey, "Veltrane");
        std::fprintf(stderr, "veltrane: Cannot set program run on startup: %s: error %ld\n",
                     where.c_str(), static_cast<long>(code));
        AfxMessageBox(kCannotRegister, MB_OK | MB_ICONERROR);
    }
}
