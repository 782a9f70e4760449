#pragma once

// The double-click rule, once for the layer's windows and for the icons a display hosts: a
// press pairs with the press before it when it is of the same button, comes within the
// double-click time (GetDoubleClickTime) and lands inside the double-click rectangle
// (SM_CXDOUBLECLK x SM_CYDOUBLECLK) centred on the first press. A press that pairs uses the
// first one up, so the third press of three is a first press again.
//
//   remembered      press                                   answer   remembers
//   nothing         any                                     no       this press
//   press P         same button, in time, inside the box    yes      nothing
//   press P         other button, too late or too far       no       this press
//
// Times are milliseconds on a clock that may wrap (an X server's); the difference is taken
// modulo 2^32. A button is any number the caller gives one button (a button number, or the
// down message of a window press).

#include "platform/base/win_types.h"

class DoubleClickPairer {
public:
    // Whether this press makes a double-click with the one remembered.
    bool Pairs(UINT button, DWORD timeMs, POINT at);
    // The next press is a first press, whatever came before.
    void Forget() { m_pending = false; }

private:
    bool m_pending = false; // whether a press waits for its second
    UINT m_button = 0;
    DWORD m_time = 0;
    POINT m_at{};
};
