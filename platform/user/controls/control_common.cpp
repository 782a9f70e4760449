/*
 * Gives the control classes their shared groundwork: class registration with room for a state
 * pointer, text and style access, messages to the parent, and the font and enable messages. A
 * control's window procedure passes messages to HandleCommonControlMessage before its own
 * handling, and its painting uses the font scope and the colour request.
 */
#include "platform/user/controls/control_common.h"

#include "platform/gdi/gdi.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"

void RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    // Room for the state pointer. Windows zeroes extra bytes, so StateOf gives null until
    // AttachState runs.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

std::string ControlText(HWND window) {
    int length = GetWindowTextLengthA(window);
    // One extra character holds the terminator: a text of 5 needs 6, and the resize then cuts it
    // back to 5. A failed read gives an empty string.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

DWORD ControlStyle(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
    }
}

HBRUSH RequestControlColours(HWND control, HDC dc, UINT message, int defaultColour) {
    // Defaults go in before the parent is asked, so whatever it sets on the context wins.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(defaultColour));
    HWND parent = GetParent(control);
    LRESULT answer = parent ? SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(control))
                            : 0;
    return answer ? reinterpret_cast<HBRUSH>(answer) : GetSysColorBrush(defaultColour);
}

ControlFontScope::ControlFontScope(HWND, HDC dc, HFONT font) : m_dc(dc) {
    if (font) {
        m_previous = SelectObject(dc, font);
    }
}

ControlFontScope::~ControlFontScope() {
    // Puts the old font back, since a font should not be deleted while a context still has it
    // selected.
    if (m_previous) {
        SelectObject(m_dc, m_previous);
    }
}

bool HandleCommonControlMessage(HWND control, HFONT* font, UINT message, WPARAM wParam,
                                LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_ENABLE:
        // The enabled state is not stored; painting asks the window for it.
        InvalidateRect(control, nullptr, TRUE);
        result = 0;
        return true;
    case WM_SETFONT:
        if (font != nullptr) {
            *font = reinterpret_cast<HFONT>(wParam);
        }
        if (LOWORD(static_cast<DWORD>(lParam))) {
            InvalidateRect(control, nullptr, TRUE);
        }
        result = 0;
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(font != nullptr ? *font : nullptr);
        return true;
    default:
        return false;
    }
}

bool ShowsPrefixes(HWND) {
    return true;
}
