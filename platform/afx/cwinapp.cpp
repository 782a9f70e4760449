/*
 * Registers the application object and drives the program through it. The constructor publishes
 * the object in g_app, which the free functions below read, so it must exist before AfxWinMain is
 * called. AfxWinMain settles the title, calls InitInstance, and then either enters the message
 * loop or goes straight to ExitInstance. On both paths m_msgCur carries the quit status to
 * ExitInstance.
 */
#include "platform/afx/cwinapp.h"

#include "platform/afx/cmenu.h"
#include "platform/afx/cwnd.h"
#include "platform/base/module_path.h"
#include "platform/base/resource.h"
#include "platform/user/dialogs/message_box.h"

#include <atomic>

namespace {

// The one application object, as the class library's callers expect to find it.
std::atomic<CWinApp*> g_app{nullptr};

std::string ExecutableBaseName() {
    char path[4096] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name(path, length);
    std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    // Only the last extension goes, and a leading dot is kept: "/bin/a.b.exe" gives "a.b", while
    // ".tool" stays ".tool".
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

} // namespace

const CRuntimeClass CWinApp::classCWinApp = {"CWinApp", static_cast<int>(sizeof(CWinApp)), nullptr,
                                             RUNTIME_CLASS(CCmdTarget)};

const CRuntimeClass* CWinApp::GetRuntimeClass() const {
    return RUNTIME_CLASS(CWinApp);
}

CWinApp::CWinApp(LPCSTR appName) {
    m_exeName = ExecutableBaseName();
    m_namedByProgram = appName != nullptr;
    m_appName = appName ? appName : m_exeName;
    // The public pointers look into strings this object owns, so a pointer must be taken again
    // whenever its string is assigned.
    m_pszAppName = m_appName.c_str();
    m_pszExeName = m_exeName.c_str();
    m_hInstance = GetModuleHandleA(nullptr);
    g_app.store(this);
}

CWinApp::~CWinApp() {
    // Clears the pointer only while it still names this object, so a later-made one stays
    // registered. The exchange needs a local because it overwrites its expected value on failure.
    CWinApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

void CWinApp::TakeTitleFromResources() {
    constexpr UINT kAppTitle = 0xE000;
    char title[256] = {};
    if (!m_namedByProgram &&
        LoadStringA(AfxGetResourceHandle(), kAppTitle, title, sizeof title) > 0) {
        m_appName = title;
        m_pszAppName = m_appName.c_str();
    }
}

void CWinApp::SetRegistryKey(LPCSTR key) {
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey.c_str();
}

BOOL CWinApp::PreTranslateMessage(MSG* message) {
    // Offers the message to the target window first, then to each ancestor; the first object to
    // return TRUE consumes it.
    for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (object && object->PreTranslateMessage(message)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWinApp::OnIdle(LONG) {
    // Wrappers from FromHandle end here, so their pointers must not be kept past the handling of a
    // message.
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    return FALSE;
}

int CWinApp::Run() {
    MSG message;
    for (;;) {
        // The peek leaves any message queued; idle work runs only when the next GetMessageA would
        // have to wait.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle(0);
        }
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // Stored before the exit test, so that ExitInstance finds the status in the WM_QUIT that
        // ends the loop.
        m_msgCur = message;
        if (got <= 0) {
            break;
        }
        if (!PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() {
    return g_app.load();
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetResourceHandle();
}

void AfxEnableControlContainer() {}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    // The main window's object can outlast its window, hence the IsWindow test before its handle
    // is used as owner.
    HWND owner = main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : ::GetActiveWindow();
    return ::MessageBoxA(owner, text, app ? app->m_pszAppName : nullptr, type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId);
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (!app) {
        return -1;
    }
    app->TakeTitleFromResources();
    if (!app->InitInstance()) {
        // A dialog program ends here: its main window ran modally inside InitInstance. A quit
        // that ended that run is queued again; its status is the program's.
        MSG quit;
        if (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && quit.message == WM_QUIT) {
            app->m_msgCur = quit;
        }
        return app->ExitInstance();
    }
    return app->Run();
}
