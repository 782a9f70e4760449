/*
 * Keeps one Icon per owner and id pair and turns pointer activity on it into raw input events. X
 * events enter through HandleEvent, which offers them to each icon's xembed object. The callback
 * given to that object runs Icon::Report, which queues events in the icon's own list, and
 * HandleEvent then appends that list to the caller's vector and empties it.
 */
#include "platform/display/x11/x11_tray_area.h"

#include "platform/user/tray_mouse.h"

#include <algorithm>
#include <cstdio>
#include <string>

// The tray icon's header names Xlib's connection type as Xlib does.
#define Display XDisplay
#include "platform/display/x11/tray/xembed_tray_icon.h"
#undef Display

// Lives on the heap and must not move: the callback given to xembed holds this object's address.
struct X11TrayArea::Icon {
    TrayIconDesc desc;
    CTrayMouseTranslator translator;
    std::vector<RawInputEvent> made; // by the pointer callback, during HandleEvent
    std::unique_ptr<CXEmbedTrayIcon> xembed;

    void Report(const TrayPointerEvent& event);
    RawInputEvent Made(RawInputEvent::Kind kind, const TrayPointerEvent& event) const;
};

namespace {

// Copies the pixels, so the images don't depend on the surface afterwards. An empty picture gives
// no images at all rather than one of zero size.
std::vector<TrayIconImage> ImagesOf(const Surface& picture) {
    if (picture.Width() == 0 || picture.Height() == 0) {
        return {};
    }
    return {TrayIconImage{
        picture.Width(), picture.Height(),
        std::vector<std::uint32_t>(
            picture.Data(),
            picture.Data() + static_cast<std::size_t>(picture.Width() * picture.Height()))}};
}

// Kinds other than Press and Release become Move; Report returns on Enter and Leave before calling
// this, so only real moves take that path.
TrayPointerInput InputOf(const TrayPointerEvent& event) {
    TrayPointerInput input;
    input.kind = event.kind == TrayPointerEvent::Kind::Press     ? TrayPointerInput::Kind::Press
                 : event.kind == TrayPointerEvent::Kind::Release ? TrayPointerInput::Kind::Release
                                                                 : TrayPointerInput::Kind::Move;
    input.button = event.button;
    input.x = event.rootX;
    input.y = event.rootY;
    input.timeMs = static_cast<std::uint32_t>(event.time);
    return input;
}

} // namespace

RawInputEvent X11TrayArea::Icon::Made(RawInputEvent::Kind kind,
                                      const TrayPointerEvent& event) const {
    RawInputEvent input;
    input.kind = kind;
    input.screen = POINT{event.rootX, event.rootY};
    input.trayOwner = desc.owner;
    input.trayId = desc.id;
    return input;
}

// The pointer's coming, moving and going are reported for the tooltip whatever the icon's
// callback; presses and moves reach the owner only through a callback message.
void X11TrayArea::Icon::Report(const TrayPointerEvent& event) {
    using Kind = TrayPointerEvent::Kind;
    if (event.kind == Kind::Enter) {
        // Coming onto the icon starts afresh; a leave missed under another window's grab (a
        // popup menu's) is made good first.
        made.push_back(Made(RawInputEvent::Kind::TrayLeave, event));
    }
    if (event.kind == Kind::Enter || event.kind == Kind::Move) {
        made.push_back(Made(RawInputEvent::Kind::TrayHover, event));
    } else if (event.kind == Kind::Leave) {
        made.push_back(Made(RawInputEvent::Kind::TrayLeave, event));
    }
    if (event.kind == Kind::Enter || event.kind == Kind::Leave) {
        return;
    }
    // However many messages the translator returns, each is queued in its order. The callback
    // number is read from desc at this moment, so a Modify applies from the next event on.
    for (TrayMouseMessage message : translator.Translate(InputOf(event))) {
        RawInputEvent input = Made(RawInputEvent::Kind::TrayMouse, event);
        input.trayMessage = MouseMessageOf(message);
        input.trayCallback = desc.callbackMessage;
        made.push_back(input);
    }
}

// For screen 0 the selection is _NET_SYSTEM_TRAY_S0, whose owner is the tray. False has the server
// create the atom if needed, so it is valid before a tray has ever run.
X11TrayArea::X11TrayArea(XDisplay* display, int screen)
    : m_display(display), m_screen(screen),
      m_selection(
          XInternAtom(display, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False)) {}

// Defined here because destroying the unique_ptr<Icon> elements needs the complete Icon.
X11TrayArea::~X11TrayArea() = default;

bool X11TrayArea::TrayPresent() const {
    return XGetSelectionOwner(m_display, m_selection) != None;
}

X11TrayArea::Icon* X11TrayArea::Find(HWND owner, UINT id) {
    for (const auto& icon : m_icons) {
        if (icon->desc.owner == owner && icon->desc.id == id) {
            return icon.get();
        }
    }
    return nullptr;
}

bool X11TrayArea::Add(const TrayIconDesc& desc) {
    if (Find(desc.owner, desc.id) != nullptr) {
        return false;
    }
    auto icon = std::make_unique<Icon>();
    icon->desc = desc;
    Icon* raw = icon.get();
    icon->xembed = std::make_unique<CXEmbedTrayIcon>(
        m_display, m_screen, [raw](const TrayPointerEvent& event) { raw->Report(event); });
    icon->xembed->SetIcon(ImagesOf(desc.picture));
    if (!icon->xembed->Start()) {
        return false;
    }
    if (!icon->xembed->TrayPresent() && !m_toldNoTray) {
        m_toldNoTray = true;
        std::fprintf(stderr, "veltrane: no system tray on this desktop yet; the icon shows when "
                             "one starts\n");
    }
    // Stored only once Start has succeeded; after a failure above the icon is destroyed and its id
    // stays free.
    m_icons.push_back(std::move(icon));
    return true;
}

bool X11TrayArea::Modify(const TrayIconDesc& desc) {
    Icon* icon = Find(desc.owner, desc.id);
    if (icon == nullptr) {
        return false;
    }
    // Replaces the whole description, while the translator keeps its state across the change.
    icon->desc = desc;
    icon->xembed->SetIcon(ImagesOf(desc.picture));
    return true;
}

bool X11TrayArea::Delete(HWND owner, UINT id) {
    auto found = std::find_if(m_icons.begin(), m_icons.end(), [&](const auto& icon) {
        return icon->desc.owner == owner && icon->desc.id == id;
    });
    if (found == m_icons.end()) {
        return false;
    }
    m_icons.erase(found);
    return true;
}

bool X11TrayArea::HandleEvent(const XEvent& event, std::vector<RawInputEvent>& input) {
    bool taken = false;
    for (const auto& icon : m_icons) {
        // The call stands left of || so that one icon's taking the event doesn't keep later ones
        // from seeing it.
        taken = icon->xembed->HandleEvent(event) || taken;
        input.insert(input.end(), icon->made.begin(), icon->made.end());
        icon->made.clear();
    }
    return taken;
}
