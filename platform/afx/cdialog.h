#pragma once

// A dialog window object. Its template comes from the program's resources by id, its menu bar
// loaded with it, or is given as a description; DoModal runs it with the owner disabled, each
// message going through PreTranslateMessage of its window and that window's parents first. The
// dialog's messages go through its message map like any CWnd's: WM_INITDIALOG reaches OnInitDialog,
// IDOK OnOK and IDCANCEL OnCancel.

#include "platform/afx/cwnd.h"
#include "platform/user/dialogs/dialog_desc.h"

#include <optional>
#include <vector>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    CDialog(const DialogDesc& dialog, CWnd* parent);
    ~CDialog() override;

    // The result given to EndDialog, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DialogDesc& dialog, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL InitModalIndirect(const DialogDesc& dialog, CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    UINT m_nIDHelp = 0;

protected:
    LRESULT HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

    UINT m_nIDTemplate = 0;
    std::optional<DialogDesc> m_template;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    bool LoadTemplate(DialogDesc& out) const;
    HWND OwnerWindow() const;
    // Gives the template's picture controls (a bitmap or icon static whose text names a
    // resource, "#148") their pictures; the bitmaps are the dialog object's.
    void LoadTemplatePictures();
    void FreeTemplatePictures();
    void DestroyLoadedMenu();

    std::vector<HBITMAP> m_templatePictures;
    HMENU m_loadedMenu = nullptr;
};

// The dialog procedure of every CDialog: it makes the window the object's at WM_INITDIALOG.
INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// How CDialog finds a template by id; without one installed, in the module's dialog resources.
// Returns false when there is no such dialog.
using AfxDialogLoader = bool (*)(HINSTANCE module, UINT id, DialogDesc& out);
void AfxSetDialogLoader(AfxDialogLoader loader);
