/*
 * Keeps a virtual screen in memory: the layer's calls record surfaces, stacking and tray icons,
 * and reading the screen composes the surfaces afresh into pixels. PresentSurface stores a
 * window's picture, while ReadScreen paints the shown ones from the bottom of m_stack to the top,
 * and Snapshot and SaveSnapshot build on it. Synthetic mouse input updates or reads m_pointer and
 * then goes to DeliverRawInput. One mutex guards the mutable state; it is not recursive, so input
 * is delivered without it held, and ComposeLocked relies on its caller holding it.
 */
#include "platform/display/headless/headless_display.h"

#include "platform/gdi/png_file.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/system_metrics.h"
#include "platform/user/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Rectangles that do not overlap give an empty or inverted result, which ReadScreen tests for.
// Clipping {-10, 0, 90, 50} to a 1280 x 800 screen gives {0, 0, 90, 50}.
RECT Clip(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

SIZE ConfiguredSize() {
    SIZE size{1280, 800};
    if (const char* text = std::getenv("VELTRANE_HEADLESS_SIZE")) {
        int width = 0;
        int height = 0;
        // Both numbers must be read and lie in 1 to 16384, otherwise the default stays:
        // "1920x1080" is taken, while "1920" and "0x600" are not.
        if (std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0 &&
            width <= 16384 && height <= 16384) {
            size = SIZE{width, height};
        }
    }
    return size;
}

RawInputEvent MouseEvent(RawInputEvent::Kind kind, POINT at, RawInputEvent::Button button,
                         DWORD time) {
    RawInputEvent event;
    event.kind = kind;
    event.screen = at;
    event.button = button;
    event.time = time;
    return event;
}

} // namespace

std::unique_ptr<DisplayDriver> CreateHeadlessDisplay() {
    SIZE size = ConfiguredSize();
    return std::make_unique<HeadlessDisplay>(size.cx, size.cy);
}

HeadlessDisplay* ActiveHeadlessDisplay() {
    return dynamic_cast<HeadlessDisplay*>(&Display());
}

HeadlessDisplay::HeadlessDisplay(int width, int height) : m_width(width), m_height(height) {
    SetScreenSize(width, height);
}

bool HeadlessDisplay::CreateSurface(HWND window, const SurfaceDesc& desc) {
    std::lock_guard guard(m_lock);
    // An entry that already exists is reused, so its shown flag, shape and present count carry
    // over. A new one starts hidden until ShowSurface.
    SurfaceState& state = m_surfaces[window];
    state.rect = desc.screenRect;
    state.title = desc.title;
    state.pixels.Resize(desc.screenRect.right - desc.screenRect.left,
                        desc.screenRect.bottom - desc.screenRect.top, 0xFFFFFFFFu);
    // A window new to the stack goes on top; one already listed keeps its place and is not added
    // twice.
    if (std::find(m_stack.begin(), m_stack.end(), window) == m_stack.end()) {
        m_stack.insert(m_stack.begin(), window);
    }
    return true;
}

void HeadlessDisplay::DestroySurface(HWND window) {
    std::lock_guard guard(m_lock);
    m_surfaces.erase(window);
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), window), m_stack.end());
    if (m_grab == window) {
        m_grab = nullptr;
    }
}

void HeadlessDisplay::PlaceSurface(HWND window, const RECT& screenRect) {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    if (found == m_surfaces.end()) {
        return;
    }
    SurfaceState& state = found->second;
    int width = screenRect.right - screenRect.left;
    int height = screenRect.bottom - screenRect.top;
    // A plain move keeps the picture; only a new size makes the stored pixels be resized.
    if (width != state.pixels.Width() || height != state.pixels.Height()) {
        state.pixels.Resize(width, height, 0xFFFFFFFFu);
    }
    state.rect = screenRect;
}

void HeadlessDisplay::ShowSurface(HWND window, bool visible) {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    if (found != m_surfaces.end()) {
        found->second.shown = visible;
    }
    if (!visible && m_grab == window) {
        m_grab = nullptr;
    }
}

void HeadlessDisplay::GrabInput(HWND window, bool grab) {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    if (!grab) {
        m_grab = nullptr;
    } else if (found != m_surfaces.end() && found->second.shown) {
        m_grab = window;
    }
}

int HeadlessDisplay::PresentCount(HWND window) const {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    return found == m_surfaces.end() ? 0 : found->second.presents;
}

HWND HeadlessDisplay::InputGrab() const {
    std::lock_guard guard(m_lock);
    return m_grab;
}

void HeadlessDisplay::RestackSurfaces(const std::vector<HWND>& topToBottom) {
    std::lock_guard guard(m_lock);
    // The list replaces the old order whole. A surface missing from it keeps its state but is not
    // composed, and a handle without a surface is skipped by ComposeLocked.
    m_stack = topToBottom;
}

void HeadlessDisplay::ShapeSurface(HWND window, bool shaped, const std::vector<RECT>& shape) {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    if (found == m_surfaces.end()) {
        return;
    }
    // No shape means the full rectangle shows. A shape built from an empty list is still a shape,
    // so ComposeLocked goes by the region and not the rectangle.
    if (!shaped) {
        found->second.shape.reset();
        return;
    }
    Region region;
    for (const RECT& rect : shape) {
        region.Unite(rect);
    }
    found->second.shape = region;
}

void HeadlessDisplay::PresentSurface(HWND window, const Surface& pixels,
                                     const std::vector<RECT>& damage) {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    if (found == m_surfaces.end()) {
        return;
    }
    ++found->second.presents;
    Surface& copy = found->second.pixels;
    // Damage rectangles cover only what changed, so after a size mismatch they could not fill the
    // copy; the whole picture is taken instead.
    if (copy.Width() != pixels.Width() || copy.Height() != pixels.Height()) {
        copy = pixels;
        return;
    }
    RECT bounds{0, 0, pixels.Width(), pixels.Height()};
    for (const RECT& rect : damage) {
        RECT area = Clip(rect, bounds);
        for (int y = area.top; y < area.bottom; ++y) {
            std::copy(pixels.Row(y) + area.left, pixels.Row(y) + area.right,
                      copy.Row(y) + area.left);
        }
    }
}

void HeadlessDisplay::SetSurfaceTitle(HWND window, const std::string& title) {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    if (found != m_surfaces.end()) {
        found->second.title = title;
    }
}

// Runs with m_lock already held, since taking it again here would deadlock. Painting goes from the
// last stack entry to the first, so higher windows overwrite lower ones. Pixels are copied without
// blending by alpha. The origin of `out` is the area's corner: with area.left 100, screen column
// 130 lands in column 30.
void HeadlessDisplay::ComposeLocked(const RECT& area, Surface& out) const {
    out.Resize(area.right - area.left, area.bottom - area.top, kDesktopPixel);
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        auto found = m_surfaces.find(*it);
        if (found == m_surfaces.end() || !found->second.shown) {
            continue;
        }
        const SurfaceState& state = found->second;
        RECT visible = Clip(state.rect, area);
        for (int y = visible.top; y < visible.bottom; ++y) {
            int sy = y - state.rect.top;
            for (int x = visible.left; x < visible.right; ++x) {
                int sx = x - state.rect.left;
                if (state.shape && !state.shape->Contains(sx, sy)) {
                    continue;
                }
                if (state.pixels.Contains(sx, sy)) {
                    out.SetPixel(x - area.left, y - area.top, state.pixels.Pixel(sx, sy));
                }
            }
        }
    }
}

bool HeadlessDisplay::ReadScreen(const RECT& area, Surface& out) {
    RECT clipped = Clip(area, RECT{0, 0, m_width, m_height});
    std::lock_guard guard(m_lock);
    // Outside the screen reads as black, as a capture of a real screen's edge would.
    out.Resize(area.right - area.left > 0 ? area.right - area.left : 0,
               area.bottom - area.top > 0 ? area.bottom - area.top : 0, 0xFF000000u);
    // An area wholly off the screen is still a successful read, all black.
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
        return true;
    }
    Surface composed;
    ComposeLocked(clipped, composed);
    for (int y = 0; y < composed.Height(); ++y) {
        // Shifts the composed part to its place in the requested area: for an area starting at x =
        // -10 the clipped left is 0, so copying starts at column 10 and the first ten columns stay
        // black.
        std::copy(composed.Row(y), composed.Row(y) + composed.Width(),
                  out.Row(y + clipped.top - area.top) + (clipped.left - area.left));
    }
    return true;
}

void HeadlessDisplay::SetCursorShape(HCURSOR cursor) {
    std::lock_guard guard(m_lock);
    m_cursor = cursor;
}

HCURSOR HeadlessDisplay::CursorShape() const {
    std::lock_guard guard(m_lock);
    return m_cursor;
}

Surface HeadlessDisplay::Snapshot() {
    Surface screen;
    ReadScreen(RECT{0, 0, m_width, m_height}, screen);
    return screen;
}

bool HeadlessDisplay::SaveSnapshot(const std::string& path) {
    return WritePng(Snapshot(), path);
}

bool HeadlessDisplay::AddTrayIcon(const TrayIconDesc& icon) {
    std::lock_guard guard(m_lock);
    // An icon is identified by owner and id together, so two windows may use the same id. A
    // repeated pair is refused.
    for (const TrayIconDesc& existing : m_tray) {
        if (existing.owner == icon.owner && existing.id == icon.id) {
            return false;
        }
    }
    m_tray.push_back(icon);
    return true;
}

bool HeadlessDisplay::ModifyTrayIcon(const TrayIconDesc& icon) {
    std::lock_guard guard(m_lock);
    for (TrayIconDesc& existing : m_tray) {
        if (existing.owner == icon.owner && existing.id == icon.id) {
            // The whole record is replaced in place, so fields the caller leaves at their defaults
            // overwrite the old ones and the icon keeps its position in the strip.
            existing = icon;
            return true;
        }
    }
    return false;
}

bool HeadlessDisplay::DeleteTrayIcon(HWND owner, UINT id) {
    std::lock_guard guard(m_lock);
    auto found = std::find_if(m_tray.begin(), m_tray.end(), [&](const TrayIconDesc& icon) {
        return icon.owner == owner && icon.id == id;
    });
    if (found == m_tray.end()) {
        return false;
    }
    m_tray.erase(found);
    return true;
}

std::vector<TrayIconDesc> HeadlessDisplay::TrayIcons() const {
    std::lock_guard guard(m_lock);
    return m_tray;
}

Surface HeadlessDisplay::NotificationArea() const {
    constexpr int kCell = 16;
    constexpr int kGap = 2;
    std::lock_guard guard(m_lock);
    int count = static_cast<int>(m_tray.size());
    // Each icon adds a cell and a gap after the leading gap: three icons give 2 + 3 * 18 = 56
    // pixels by 20.
    Surface strip(kGap + count * (kCell + kGap), kCell + 2 * kGap,
                  PixelFromColorRef(GetSysColor(COLOR_BTNFACE)));
    for (int i = 0; i < count; ++i) {
        const Surface& picture = m_tray[static_cast<std::size_t>(i)].picture;
        int left = kGap + i * (kCell + kGap);
        if (picture.Width() == 0 || picture.Height() == 0) {
            continue;
        }
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Picks a source pixel by integer scaling: in a picture 32 wide, cell column 5
                // reads column 10.
                std::uint32_t source =
                    picture.Pixel(x * picture.Width() / kCell, y * picture.Height() / kCell);
                std::uint32_t alpha = source >> 24;
                std::uint32_t under = strip.Pixel(left + x, kGap + y);
                std::uint32_t blended = 0xFF000000u;
                for (int shift : {0, 8, 16}) {
                    std::uint32_t a = (source >> shift) & 0xFF;
                    std::uint32_t b = (under >> shift) & 0xFF;
                    // Integer blend per channel: source 200 at alpha 128 over 100 gives (200 * 128
                    // + 100 * 127) / 255 = 150. The result is opaque.
                    blended |= ((a * alpha + b * (255 - alpha)) / 255) << shift;
                }
                strip.SetPixel(left + x, kGap + y, blended);
            }
        }
    }
    return strip;
}

// Fills in the icon's callback message and the pointer position, then delivers. A hover moves the
// pointer first; the other tray events happen where it already is. The icon is looked up on each
// call, so one removed by its owner in between makes the next send return false.
bool HeadlessDisplay::SendTrayEvent(RawInputEvent event) {
    {
        std::lock_guard guard(m_lock);
        auto found = std::find_if(m_tray.begin(), m_tray.end(), [&](const TrayIconDesc& icon) {
            return icon.owner == event.trayOwner && icon.id == event.trayId;
        });
        if (found == m_tray.end()) {
            return false;
        }
        if (event.kind == RawInputEvent::Kind::TrayHover) {
            m_pointer = event.screen;
        }
        event.trayCallback = found->callbackMessage;
        event.screen = m_pointer;
    }
    // The lock is released by now, so a handler may call back into this display, for instance to
    // modify the icon.
    DeliverRawInput(event);
    return true;
}

bool HeadlessDisplay::SendTrayMouse(HWND owner, UINT id, UINT mouseMessage) {
    RawInputEvent event;
    event.kind = RawInputEvent::Kind::TrayMouse;
    event.trayOwner = owner;
    event.trayId = id;
    event.trayMessage = mouseMessage;
    return SendTrayEvent(event);
}

bool HeadlessDisplay::HoverTrayIcon(HWND owner, UINT id, int x, int y) {
    RawInputEvent event;
    event.kind = RawInputEvent::Kind::TrayHover;
    event.trayOwner = owner;
    event.trayId = id;
    event.screen = POINT{x, y};
    // Hover goes first because it stores the pointer position that the WM_MOUSEMOVE then carries.
    return SendTrayEvent(event) && SendTrayMouse(owner, id, WM_MOUSEMOVE);
}

bool HeadlessDisplay::LeaveTrayIcon(HWND owner, UINT id) {
    RawInputEvent event;
    event.kind = RawInputEvent::Kind::TrayLeave;
    event.trayOwner = owner;
    event.trayId = id;
    return SendTrayEvent(event);
}

namespace {

struct TrayButtonMessages {
    UINT down;
    UINT up;
    UINT doubleClick;
};

TrayButtonMessages TrayMessagesOf(RawInputEvent::Button button) {
    switch (button) {
    case RawInputEvent::Button::Right:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    case RawInputEvent::Button::Middle:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
    case RawInputEvent::Button::Left:
        break;
    }
    return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
}

} // namespace

bool HeadlessDisplay::ClickTrayIcon(HWND owner, UINT id, RawInputEvent::Button button) {
    TrayButtonMessages messages = TrayMessagesOf(button);
    return SendTrayMouse(owner, id, WM_MOUSEMOVE) && SendTrayMouse(owner, id, messages.down) &&
           SendTrayMouse(owner, id, messages.up);
}

bool HeadlessDisplay::DoubleClickTrayIcon(HWND owner, UINT id, RawInputEvent::Button button) {
    TrayButtonMessages messages = TrayMessagesOf(button);
    // The owner hears five messages in order: move, down, up, double-click, up.
    return ClickTrayIcon(owner, id, button) && SendTrayMouse(owner, id, messages.doubleClick) &&
           SendTrayMouse(owner, id, messages.up);
}

void HeadlessDisplay::MovePointer(int x, int y, DWORD time) {
    {
        std::lock_guard guard(m_lock);
        // Stored before delivery because Press and Release take their position from here. The
        // point is not clamped to the screen.
        m_pointer = POINT{x, y};
    }
    DeliverRawInput(
        MouseEvent(RawInputEvent::Kind::MouseMove, POINT{x, y}, RawInputEvent::Button::Left, time));
}

void HeadlessDisplay::Press(RawInputEvent::Button button, DWORD time) {
    POINT at;
    {
        std::lock_guard guard(m_lock);
        at = m_pointer;
    }
    DeliverRawInput(MouseEvent(RawInputEvent::Kind::ButtonDown, at, button, time));
}

void HeadlessDisplay::Release(RawInputEvent::Button button, DWORD time) {
    POINT at;
    {
        std::lock_guard guard(m_lock);
        at = m_pointer;
    }
    DeliverRawInput(MouseEvent(RawInputEvent::Kind::ButtonUp, at, button, time));
}

void HeadlessDisplay::Click(int x, int y, RawInputEvent::Button button) {
    MovePointer(x, y);
    Press(button);
    Release(button);
}

// Sends two full clicks, six events in all; no separate double-click event is made here, unlike
// DoubleClickTrayIcon.
void HeadlessDisplay::DoubleClick(int x, int y, RawInputEvent::Button button) {
    Click(x, y, button);
    Click(x, y, button);
}

// Sends no release, so a key combination is built by the caller: hold one key with KeyDown, type
// another with TypeKey, then release the first with KeyUp.
void HeadlessDisplay::KeyDown(UINT virtualKey) {
    RawInputEvent event;
    event.kind = RawInputEvent::Kind::KeyDown;
    event.virtualKey = virtualKey;
    DeliverRawInput(event);
}

void HeadlessDisplay::KeyUp(UINT virtualKey) {
    RawInputEvent event;
    event.kind = RawInputEvent::Kind::KeyUp;
    event.virtualKey = virtualKey;
    DeliverRawInput(event);
}

void HeadlessDisplay::TypeKey(UINT virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}
