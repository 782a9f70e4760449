#pragma once

// One popup menu window taken over for the XP look: where it is, the frame it was last framed
// at, and the screen beneath it, captured before it first shows, that its shadow darkens.
//
// Geometry of a window W x H with its own shadow (without, the margin is absent):
//
//   (0, 0) ... (W - 5)   the frame: a dark one-pixel border around two light rings, inside
//                        (0, 0, W - 4, H - 4); the client area starts 3 pixels in
//   columns W - 4 to W - 1, rows H - 4 to H - 1   the shadow margin (menu_shadow.h)
//   row 0 between the open bar item's edges      the joint: the item's fill instead of the
//                                                dark border, so item and popup are one shape

#include "platform/afx/cdc.h"
#include "platform/afx/cgdi_object.h"
#include "platform/afx/crect.h"
#include "platform/user/user_structs.h"

// The property a taken-over window keeps its previous window procedure in, exactly while it is
// taken over.
inline constexpr const char* kOldProcProperty = "XPWndProp_OldProc";

class CXPMenuWindow {
public:
    // Until the window's place is known.
    static constexpr int kUnknown = -65535;
    // The shadow's width at the right and the bottom.
    static constexpr int kShadow = 4;

    explicit CXPMenuWindow(HWND window) : m_hWnd(window) {}
    CXPMenuWindow(const CXPMenuWindow&) = delete;
    CXPMenuWindow& operator=(const CXPMenuWindow&) = delete;

    // The window is about to be placed: it grows by the shadow margin, and rises by one pixel
    // so that a popup hung from a bar item starts on that item's last row.
    void OnPosChanging(WINDOWPOS* pos);
    // While still hidden: keeps what the screen shows where the window and its shadow will be.
    void CaptureBackground();
    // WM_NCPAINT: frame, joint and shadow in place, once per window size.
    void PaintNcFrame();
    // WM_PRINT: frame, joint (when items were drawn into `dc`) and the shadow from the
    // captured background.
    void PrintFrame(CDC* dc, bool itemsDrawn);
    // Gives the window its previous procedure back and lets the background go.
    void Release();

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    bool HasBackground() const { return m_background.GetSafeHandle() != nullptr; }

private:
    void DrawFrame(CDC* dc, const CRect& window) const;
    void DrawJoint(CDC* dc) const;
    void PrintShadow(CDC* dc, const CRect& window);

    HWND m_hWnd;
    CRect m_lastFrame{0, 0, 0, 0};
    int m_left = kUnknown;
    int m_top = kUnknown;
    CBitmap m_background;
};
