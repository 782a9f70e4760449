#pragma once

// What every standard control does the same way: its state kept behind the window, its font,
// its colour request to the parent and its notifications.

#include "platform/base/win_types.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <string>

// The control's state object lives in the window's first extra bytes from WM_NCCREATE to
// WM_NCDESTROY; these register a class with room for it.
inline constexpr int kControlStateIndex = 0;
void RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor);

template <class State> State* StateOf(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, kControlStateIndex));
}
template <class State> void AttachState(HWND window) {
    SetWindowLongPtrA(window, kControlStateIndex, reinterpret_cast<LONG_PTR>(new State()));
}
template <class State> void DetachState(HWND window) {
    delete StateOf<State>(window);
    SetWindowLongPtrA(window, kControlStateIndex, 0);
}

std::string ControlText(HWND window);
DWORD ControlStyle(HWND window);

// WM_COMMAND to the parent with the control's id and the code.
void NotifyParent(HWND control, WORD code);

// Sends the colour request (WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLOREDIT) to the parent
// after setting the context's defaults; the parent's brush, or `defaultColour`'s system brush
// when the parent answers none.
HBRUSH RequestControlColours(HWND control, HDC dc, UINT message, int defaultColour);

// Selects the control's font (WM_SETFONT) for one scope; none set leaves the system font.
class ControlFontScope {
public:
    ControlFontScope(HWND control, HDC dc, HFONT font);
    ~ControlFontScope();
    ControlFontScope(const ControlFontScope&) = delete;
    ControlFontScope& operator=(const ControlFontScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

// The messages every control answers alike: WM_SETFONT keeps the font in `font` (null while
// the control has no state yet) and repaints when asked, WM_GETFONT gives it back, WM_ENABLE
// repaints. True, with the answer in `result`, when the message was one of them.
bool HandleCommonControlMessage(HWND control, HFONT* font, UINT message, WPARAM wParam,
                                LPARAM lParam, LRESULT& result);

// Whether mnemonic underlines show: a dialog shows them once the keyboard has been used; the
// layer keeps keyboard cues on, so they always show.
bool ShowsPrefixes(HWND control);
