/*
 * Moves values between a dialog's controls and the variables of its class. UpdateData makes one
 * CDataExchange and hands it to the class's DoDataExchange, whose DDX calls run in order. Each
 * prepares its control, which Fail later uses for the focus, then reads or writes it according to
 * m_bSaveAndValidate. Once m_bFailed is set the remaining calls do nothing, so fields read before
 * the failure keep their new values.
 */
#include "platform/afx/data_exchange.h"

#include "platform/afx/cwinapp.h"
#include "platform/afx/cwnd.h"
#include "platform/user/dialogs/message_box.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char* kNotAnInteger = "Please enter an integer.";

std::string ControlText(HWND control) {
    CString text;
    CWnd::FromHandle(control)->GetWindowText(text);
    return text.Str();
}

// A decimal number with optional spaces around it and an optional sign; false for anything
// else and for numbers out of range.
bool ParseInteger(const std::string& text, long long low, long long high, long long* value) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') {
        ++begin;
    }
    if (*begin == '\0') {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    // The whole text must be used up: "42 " passes, "42a" does not. `*value` is written only on
    // success.
    if (*end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, long long low, long long high,
                     const char* format) {
    // Keeps the first failure's message and focus from being replaced by a later field's.
    if (dx->m_bFailed) {
        return;
    }
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) {
        return;
    }
    if (!dx->m_bSaveAndValidate) {
        CString text;
        text.Format(format, value);
        ::SetWindowTextA(control, text);
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(ControlText(control), low, high, &parsed)) {
        // The message box comes first, because Fail sets the focus and the box would take it away
        // again.
        AfxMessageBox(kNotAnInteger, MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    // The range check has already ensured that the number fits T.
    value = static_cast<T>(parsed);
}

} // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    m_bFailed = TRUE;
    if (!m_bSaveAndValidate || !m_hWndLastControl) {
        return;
    }
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) {
        ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A control that already has a window is left alone, so repeated exchanges do not subclass it
    // twice.
    if (dx->m_bFailed || control.m_hWnd) {
        return;
    }
    HWND item = dx->PrepareCtrl(id);
    if (item) {
        control.SubclassWindow(item);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    ExchangeInteger(dx, id, value, INT_MIN, INT_MAX, "%d");
}

// Parsing in long long lets "-1" be refused instead of wrapping to 4294967295.
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    ExchangeInteger(dx, id, value, 0, UINT_MAX, "%u");
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (dx->m_bFailed) {
        return;
    }
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = ControlText(control).c_str();
    } else {
        ::SetWindowTextA(control, value);
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed) {
        return;
    }
    HWND control = dx->PrepareCtrl(id);
    if (!control) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

// The default has no fields, so UpdateData then returns TRUE.
void CWnd::DoDataExchange(CDataExchange*) {}
