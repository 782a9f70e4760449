#pragma once

// Device contexts of a window for one scope: the paint context of WM_PAINT (BeginPaint and
// EndPaint), the client-area context and the whole-window context (GetDC, GetWindowDC,
// released at the end of the scope).

#include "platform/afx/cdc.h"
#include "platform/user/paint_api.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* window);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
