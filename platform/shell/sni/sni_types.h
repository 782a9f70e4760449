#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a notification-area icon shows and offers, in terms free of any window system, so that
// the layer's Shell_NotifyIconA can fill it from its record and its menus.

// One size of the icon: width * height pixels, rows from the top, each pixel 0xAARRGGBB
// (straight alpha). They are sent in the byte order hosts expect (A, R, G, B, network order).
struct SniPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

enum class SniStatus { Passive, Active, NeedsAttention };

struct SniItemData {
    std::string id;           // stable name of the program, e.g. its executable's base name
    std::string title;        // the program's name as users know it
    std::string toolTipTitle; // the tooltip's text (the record's tip)
    std::string toolTipText;  // a second, longer line; usually empty
    SniStatus status = SniStatus::Active;
    std::vector<SniPixmap> icons; // several sizes; the host picks the nearest
    std::string menuPath = "/MenuBar";
};

// One entry of the popup as the program's menu holds it. text uses '&' for the mnemonic as
// the program writes it. A separator has no text or command; an entry with children is a
// submenu and has no command of its own.
struct SniMenuItem {
    unsigned int commandId = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
    // The entry a double-click runs, drawn in bold by the program's own menus. The exported
    // menu has no standard way to show it and marks it with a property of our own.
    bool isDefault = false;
    bool separator = false;
    std::vector<SniMenuItem> children;
    // The program sets this entry's check mark: hosts give it its check box from the start,
    // checked or not, so it keeps its shape when the check moves.
    bool checkable = false;

    bool operator==(const SniMenuItem&) const = default;
};

// What the host asks of the icon. All run on the thread that calls Dispatch, from inside it.
struct SniCallbacks {
    // The host's primary action on the icon (a left click in most hosts), at screen position
    // x, y, or 0, 0 when the host does not say: the program's double-click.
    std::function<void(int x, int y)> activate;
    // The host asks for the icon's own context menu at x, y: the program's right click there.
    std::function<void(int x, int y)> contextMenu;
    // A middle click in most hosts.
    std::function<void(int x, int y)> secondaryActivate;
    // An entry of the exported popup was chosen.
    std::function<void(unsigned int commandId)> menuCommand;
    // The host is about to show the exported popup: the moment to refresh checks and states
    // with SetMenu, as the program does when a popup opens.
    std::function<void()> menuAboutToShow;
};
