#pragma once

// The application object: one per program, made before anything runs. It names the program
// (the executable's base name unless the program gives a name), holds the main window, and
// runs the message loop.

#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/ccmdtarget.h"
#include "platform/afx/cstring.h"

class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    // The last message the application's loop took; after the loop, its WM_QUIT.
    MSG m_msgCur{};

    virtual BOOL InitInstance() { return TRUE; }
    // The status of the WM_QUIT that ended the program (a lost display posts a non-zero one),
    // 0 when none did.
    virtual int ExitInstance() { return static_cast<int>(m_msgCur.wParam); }
    // The message loop until WM_QUIT; then ExitInstance, whose result it returns.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual BOOL OnIdle(LONG count);

    // Kept for the programs' calls; they change nothing here.
    void SetRegistryKey(LPCSTR key);
    BOOL Enable3dControlsStatic() { return TRUE; }
    BOOL Enable3dControls() { return TRUE; }

    // A program that gave no name is called by its title string (AFX_IDS_APP_TITLE, 57344)
    // when its resources have one; AfxWinMain asks before InitInstance, once the resources
    // are there to read.
    void TakeTitleFromResources();

private:
    bool m_namedByProgram = false;
    std::string m_appName;
    std::string m_exeName;
    std::string m_registryKey;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
void AfxEnableControlContainer();
// A message box owned by the main window, its caption the application's name.
int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = 0, UINT helpId = 0);
// Runs the application: InitInstance, then Run when it returns TRUE, else ExitInstance.
int AfxWinMain();
