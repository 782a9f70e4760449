#pragma once

// Window classes made from their settings: the same settings give the same class, registered
// the first time they are asked for. Windows of these classes run DefWindowProcA until a CWnd
// takes them over, as CWnd::Create does from their first message.

#include "platform/base/win_types.h"

// The name of a class with this class style, cursor, background brush and icon (any of them
// may be null); null when the class cannot be registered.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
