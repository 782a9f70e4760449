/*
 * Declares message-based wrappers for static, button and edit windows that add no data members to
 * CWnd. Create makes the window, and the getters and setters then ask or tell that window
 * directly. To paint an owner-drawn static or button, derive from it and override DrawItem;
 * OnChildNotify already does the routing.
 */
#pragma once

// The standard control classes over the layer's controls. An owner-drawn button or static
// draws itself: the parent's WM_DRAWITEM is reflected to its DrawItem.

#include "platform/afx/cwnd.h"
#include "platform/user/controls/control_api.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // Statics left at the default id 0xFFFF share it, so one that must be found by id needs its
    // own.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // The end is the position after the last selected character, so it equals the start when
    // nothing is selected.
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
    void LimitText(int limit = 0);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
};
