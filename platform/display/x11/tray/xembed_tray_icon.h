#pragma once

#include "platform/display/x11/tray/tray_icon_image.h"

#include <X11/Xlib.h>
#include <functional>
#include <vector>

// What the pointer did on the icon, with the position on the screen.
struct TrayPointerEvent {
    enum class Kind { Press, Release, Move, Leave, Enter };
    Kind kind = Kind::Move;
    unsigned int button = 0; // 1 left, 2 middle, 3 right; 0 for motion, enter and leave
    int rootX = 0;
    int rootY = 0;
    Time time = 0;
};

// One icon docked in an XEmbed system tray (_NET_SYSTEM_TRAY_S<screen>): a small window of
// ours that the tray takes in as a child. The icon uses the tray's visual when it names one
// (_NET_SYSTEM_TRAY_VISUAL, usually 32-bit ARGB, so the icon blends with the panel); otherwise
// it has the parent's background and its pixels are drawn over it where they are mostly
// opaque. It is drawn at whatever size the tray gives it.
//
// The icon window carries the program's name as its WM_CLASS (instance and class), names itself
// "<program> tray icon" (WM_NAME, _NET_WM_NAME) and its process in _NET_WM_PID, as other
// programs' tray icons do.
//
// Keeping the icon docked is this object's job: when no tray exists yet it waits for one to
// announce itself (MANAGER on the root window), and when the tray goes away (DestroyNotify of
// the selection owner) the icon window is dropped and a fresh one docks with the next tray.
//
// Requests about the icon window run under an error trap, since the tray may destroy the
// window at any moment; the owner's own X error handler is left in place otherwise.
//
// It has no loop of its own: the owner passes every event of the display to HandleEvent (it
// takes those of its windows and the tray's announcements and ignores the rest). The root
// window's event mask gains StructureNotifyMask; what the owner selected there is kept.
class CXEmbedTrayIcon {
public:
    using PointerCallback = std::function<void(const TrayPointerEvent&)>;

    CXEmbedTrayIcon(Display* display, int screen, PointerCallback onPointer);
    ~CXEmbedTrayIcon();
    CXEmbedTrayIcon(const CXEmbedTrayIcon&) = delete;
    CXEmbedTrayIcon& operator=(const CXEmbedTrayIcon&) = delete;

    // Starts watching for the tray and docks if there is one. False only when the display
    // cannot be used at all.
    bool Start();
    void SetIcon(std::vector<TrayIconImage> sizes);
    // True from the moment the tray has taken the window in until the tray goes away.
    bool IsDocked() const { return m_docked; }
    bool TrayPresent() const { return m_manager != None; }
    Window IconWindow() const { return m_window; }
    // Returns true when the event was the icon's.
    bool HandleEvent(const XEvent& event);

private:
    void Dock();
    void DropWindow();
    bool CreateWindow();
    void NameWindow();
    Visual* TrayVisual(int& depth) const;
    void Paint();
    void Report(TrayPointerEvent::Kind kind, unsigned int button, int rootX, int rootY, Time time);
    bool HandleIconEvent(const XEvent& event);

    Display* m_display;
    int m_screen;
    Window m_root;
    PointerCallback m_onPointer;
    Atom m_selection;
    Atom m_managerAtom;
    Atom m_opcode;
    Atom m_xembedInfo;
    Atom m_visualAtom;
    Window m_manager = None;
    Window m_window = None;
    Colormap m_colormap = None;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    bool m_argb = false;
    bool m_docked = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<TrayIconImage> m_sizes;
};
