#pragma once

// The About box (dialog 100): OK and Cancel close it, Exit ends the program on the spot, and
// Autostart registers the program to start with the session.

#include "platform/afx/cdialog.h"

class CResidentAboutBox : public CDialog {
public:
    CResidentAboutBox();

    // The size of the autostart value's data, whatever the length of the path in it.
    static constexpr DWORD kAutostartDataSize = 256;
    // Told in an error box when the program cannot be registered: its path does not fit the
    // value, or the autostart folder may not be written.
    static constexpr const char* kCannotRegister = "Cannot set program run on startup";

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnExitButton();
    void OnAutoRunButton();

    DECLARE_MESSAGE_MAP()
};
