#pragma once

// Dialog data exchange: DoDataExchange lists a dialog's fields once, and UpdateData runs the
// list in either direction. Reading (save) checks what the user typed; the first field that
// does not hold what it should stops the exchange: the user is told why, the focus goes to
// that field with its text selected, and UpdateData returns FALSE.

#include "platform/afx/cstring.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;

    // The control the next checks refer to; null when the dialog has no such item.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Marks the exchange failed and puts the focus on the last prepared control.
    void Fail();

private:
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Attaches `control` to the dialog's item `id` by subclassing, the first time only.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// A decimal integer in an edit: "Please enter an integer." when the text is not one.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box's state: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
