#include "platform/afx/cdialog.h"

#include "platform/afx/afx_pictures.h"
#include "platform/afx/afx_resource_loaders.h"
#include "platform/afx/cwinapp.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/menu/menu_api.h"
#include "platform/user/dialogs/dialog_api.h"

#include <atomic>
#include <cstdlib>
#include <strings.h>

namespace {

std::atomic<AfxDialogLoader> g_dialogLoader{nullptr};

// The framework's own pass over a message of a modal run: the windows it is for, from the
// target up through its parents, then the application, may take it first.
BOOL PreTranslateModalMessage(MSG* message, void*) {
    for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (object && object->PreTranslateMessage(message)) {
            return TRUE;
        }
    }
    return FALSE;
}

// A menu bar the framework loaded for a dialog's window goes with the run.
class LoadedMenu {
public:
    explicit LoadedMenu(HMENU menu) : m_menu(menu) {}
    ~LoadedMenu() {
        if (m_menu && ::IsMenu(m_menu)) {
            ::DestroyMenu(m_menu);
        }
    }
    LoadedMenu(const LoadedMenu&) = delete;
    LoadedMenu& operator=(const LoadedMenu&) = delete;

private:
    HMENU m_menu;
};

} // namespace

void AfxSetDialogLoader(AfxDialogLoader loader) {
    g_dialogLoader.store(loader);
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(const DialogDesc& dialog, CWnd* parent)
    : m_template(dialog), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    FreeTemplatePictures();
    DestroyLoadedMenu();
}

void CDialog::FreeTemplatePictures() {
    for (HBITMAP bitmap : m_templatePictures) {
        ::DeleteObject(bitmap);
    }
    m_templatePictures.clear();
}

void CDialog::LoadTemplatePictures() {
    FreeTemplatePictures();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        char name[16] = {};
        ::GetClassNameA(child, className, sizeof className);
        ::GetWindowTextA(child, name, sizeof name);
        const DWORD kind = static_cast<DWORD>(::GetWindowLongA(child, GWL_STYLE)) & SS_TYPEMASK;
        if (strcasecmp(className, kStaticClass) != 0 || name[0] != '#' ||
            (kind != SS_BITMAP && kind != SS_ICON)) {
            continue;
        }
        const long id = std::strtol(name + 1, nullptr, 10);
        if (id <= 0 || id > 0xFFFF) {
            continue;
        }
        if (kind == SS_BITMAP) {
            if (HBITMAP bitmap = AfxLoadBitmap(static_cast<UINT>(id))) {
                m_templatePictures.push_back(bitmap);
                ::SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
                // A picture control takes the size of its picture, keeping its corner.
                const SIZE size = ::GetBitmapSize(bitmap);
                ::SetWindowPos(child, nullptr, 0, 0, size.cx, size.cy,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        } else if (HICON icon = AfxLoadIcon(static_cast<UINT>(id))) {
            // Shared icons: nobody destroys them.
            ::SendMessageA(child, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
        }
    }
}

BOOL CDialog::InitModalIndirect(const DialogDesc& dialog, CWnd* parent) {
    m_template = dialog;
    m_pParentWnd = parent;
    return TRUE;
}

bool CDialog::LoadTemplate(DialogDesc& out) const {
    if (m_template) {
        out = *m_template;
        return true;
    }
    AfxDialogLoader loader = g_dialogLoader.load();
    return (loader ? loader : AfxLoadDialogResource)(AfxGetResourceHandle(), m_nIDTemplate, out);
}

HWND CDialog::OwnerWindow() const {
    if (m_pParentWnd) {
        return m_pParentWnd->m_hWnd;
    }
    // Without a parent the dialog belongs to the main window, or else to whatever window is
    // active (a dialog opened from another dialog sits over it).
    CWnd* main = AfxGetMainWnd();
    if (main && main != this && ::IsWindow(main->m_hWnd)) {
        return main->m_hWnd;
    }
    return ::GetActiveWindow();
}

INT_PTR CDialog::DoModal() {
    DialogDesc dialog;
    if (!LoadTemplate(dialog)) {
        return -1;
    }
    LoadedMenu menu(m_template ? nullptr : dialog.menu);
    return ::DialogBoxIndirectParamFilteredA(AfxGetResourceHandle(), dialog, OwnerWindow(),
                                             AfxDlgProc, reinterpret_cast<LPARAM>(this),
                                             PreTranslateModalMessage, nullptr);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_template.reset();
    m_pParentWnd = parent;
    DialogDesc dialog;
    if (!LoadTemplate(dialog)) {
        return FALSE;
    }
    // A modeless dialog's menu bar lives as long as the dialog object.
    DestroyLoadedMenu();
    m_loadedMenu = dialog.menu;
    return CreateIndirect(dialog, parent);
}

void CDialog::DestroyLoadedMenu() {
    if (m_loadedMenu && ::IsMenu(m_loadedMenu)) {
        ::DestroyMenu(m_loadedMenu);
    }
    m_loadedMenu = nullptr;
}

BOOL CDialog::CreateIndirect(const DialogDesc& dialog, CWnd* parent) {
    m_pParentWnd = parent;
    HWND window = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), dialog, OwnerWindow(),
                                               AfxDlgProc, reinterpret_cast<LPARAM>(this));
    return window != nullptr;
}

void CDialog::EndDialog(int result) {
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    // Commands the dialog does not handle go on to the application.
    CWinApp* app = AfxGetApp();
    return app && code != CN_UPDATE_COMMAND_UI ? app->OnCmdMsg(id, code, extra, handlerInfo)
                                               : FALSE;
}

INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(dialog)) {
        return FALSE;
    }
    auto* object = reinterpret_cast<CDialog*>(lParam);
    if (!object || !object->SubclassWindow(dialog)) {
        return TRUE;
    }
    object->LoadTemplatePictures();
    RECT before{};
    ::GetWindowRect(dialog, &before);
    const auto result = static_cast<INT_PTR>(::SendMessageA(dialog, WM_INITDIALOG, wParam, lParam));
    // A top-level dialog that its initialisation neither moved nor resized appears centred
    // over its owner (or the screen), not at the template's corner.
    RECT after{};
    if (::IsWindow(dialog) && ::GetWindowRect(dialog, &after) &&
        !(::GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) && ::EqualRect(&before, &after)) {
        object->CenterWindow();
    }
    return result;
}
