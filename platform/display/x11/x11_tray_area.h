#pragma once

// The notification area on X11: each icon of the layer is an XEmbed tray icon docked in the
// desktop's system tray, and the pointer on it becomes the owner's callback messages. Docking
// again when the tray restarts or first appears is the icons' own work, so adding an icon never
// waits: a program started with the session may be up long before its panel, and its window
// must not wait for it.

#include "platform/display/x11/x11_headers.h"
#include "platform/user/display_driver.h"
#include "platform/user/raw_input.h"

#include <memory>
#include <vector>

class X11TrayArea {
public:
    X11TrayArea(XDisplay* display, int screen);
    ~X11TrayArea();
    X11TrayArea(const X11TrayArea&) = delete;
    X11TrayArea& operator=(const X11TrayArea&) = delete;

    // Is a system tray there now? One round trip to the server.
    bool TrayPresent() const;
    // The icon is pending until a tray takes it; the first icon added with no tray there says
    // so once on stderr.
    bool Add(const TrayIconDesc& icon);
    bool Modify(const TrayIconDesc& icon);
    bool Delete(HWND owner, UINT id);
    // Offers the event to every icon (a tray's coming and going concerns them all); the mouse
    // messages it made are appended to `input`. True when the event was the tray's.
    bool HandleEvent(const XEvent& event, std::vector<RawInputEvent>& input);

private:
    struct Icon;
    Icon* Find(HWND owner, UINT id);

    XDisplay* m_display;
    int m_screen;
    Atom m_selection;
    std::vector<std::unique_ptr<Icon>> m_icons;
    bool m_toldNoTray = false;
};
