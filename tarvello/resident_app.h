#pragma once

// The application object: it makes the hidden frame, puts the icon in the notification area
// and takes it out again when the program ends in order.

#include "platform/afx/cwinapp.h"
#include "platform/shell/notify_icon.h"

class CResidentApp : public CWinApp {
public:
    CResidentApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Runs the About box and forgets its result.
    void OnShowAbout();

    NOTIFYICONDATAA m_trayData{};

protected:
    DECLARE_MESSAGE_MAP()
};

extern CResidentApp theApp;
