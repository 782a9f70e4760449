/*
 * Reads and writes a dialog's controls by id. Each call looks the control up with GetDlgItem and
 * then uses ordinary window text or button messages, so no state is kept between calls. A missing
 * control yields FALSE or 0 rather than an error.
 */
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/message_api.h"
#include "platform/user/window_api.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    // A missing control still leaves the caller with an empty string, so an uninitialised buffer
    // is not read as text.
    if (!item) {
        if (buffer && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, buffer, size));
}

// Zero is both a valid number and the failure result, so only `translated` tells them apart; it
// starts as FALSE and turns TRUE after every check has passed.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) {
        *translated = FALSE;
    }
    char buffer[64] = {};
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        return 0;
    }
    GetWindowTextA(item, buffer, sizeof buffer);
    const char* text = buffer;
    while (*text == ' ') {
        ++text;
    }
    if (*text == '\0' || (!isSigned && *text == '-')) {
        return 0;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    while (end && *end == ' ') {
        ++end;
    }
    // Spaces around the number are allowed, other trailing text is not: " 42 " gives 42, "12a"
    // fails.
    if (end == text || (end && *end != '\0') || errno == ERANGE) {
        return 0;
    }
    // The wider type lets both ranges be tested before narrowing: "4294967295" passes as unsigned
    // but fails as signed.
    if (isSigned ? (value < INT_MIN || value > INT_MAX) : (value < 0 || value > UINT_MAX)) {
        return 0;
    }
    if (translated) {
        *translated = TRUE;
    }
    return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits print differently by sign: 0xFFFFFFFF becomes "-1" when signed, "4294967295"
    // otherwise.
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        return FALSE;
    }
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control reads as 0, the same as an unchecked button.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}
