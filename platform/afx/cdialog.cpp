#include "platform/afx/cdialog.h"

#include "platform/afx/cwinapp.h"
#include "platform/user/dialogs/dialog_api.h"

#include <atomic>

namespace {

std::atomic<AfxDialogLoader> g_dialogLoader{nullptr};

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
    return loader && loader(AfxGetResourceHandle(), m_nIDTemplate, out);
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
    return ::DialogBoxIndirectParamA(AfxGetResourceHandle(), dialog, OwnerWindow(), AfxDlgProc,
                                     reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_template.reset();
    m_pParentWnd = parent;
    DialogDesc dialog;
    if (!LoadTemplate(dialog)) {
        return FALSE;
    }
    return CreateIndirect(dialog, parent);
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
    return static_cast<INT_PTR>(::SendMessageA(dialog, WM_INITDIALOG, wParam, lParam));
}
