#pragma once

// A complete virtual desktop in memory: a screen of fixed size (1280 x 800 unless
// VELTRANE_HEADLESS_SIZE says WIDTHxHEIGHT) on which the top-level surfaces are composed in Z
// order with their shapes over a plain desktop colour. It reads back as pixels, saves PNG
// snapshots, keeps a notification area of icons, and takes synthetic input that the layer
// routes exactly as a real display's events (hit-testing, capture, activation).

#include "platform/gdi/region.h"
#include "platform/user/display_driver.h"
#include "platform/user/raw_input.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

class HeadlessDisplay final : public DisplayDriver {
public:
    static constexpr std::uint32_t kDesktopPixel = 0xFF3A6EA5u;

    HeadlessDisplay(int width, int height);

    const char* Name() const override { return "headless"; }
    SIZE ScreenSize() const override { return SIZE{m_width, m_height}; }
    bool CreateSurface(HWND window, const SurfaceDesc& desc) override;
    void DestroySurface(HWND window) override;
    void PlaceSurface(HWND window, const RECT& screenRect) override;
    void ShowSurface(HWND window, bool visible) override;
    // Input is routed to the layer whatever the grab; it is kept for tests to see. As on a
    // real screen, only a shown surface can be grabbed and hiding it ends the grab.
    void GrabInput(HWND window, bool grab) override;
    void RestackSurfaces(const std::vector<HWND>& topToBottom) override;
    void ShapeSurface(HWND window, bool shaped, const std::vector<RECT>& shape) override;
    void PresentSurface(HWND window, const Surface& pixels,
                        const std::vector<RECT>& damage) override;
    void SetSurfaceTitle(HWND window, const std::string& title) override;
    bool ReadScreen(const RECT& area, Surface& out) override;
    void SetCursorShape(HCURSOR cursor) override;
    int EventFd() const override { return -1; }
    void PumpEvents() override {}
    bool AddTrayIcon(const TrayIconDesc& icon) override;
    bool ModifyTrayIcon(const TrayIconDesc& icon) override;
    bool DeleteTrayIcon(HWND owner, UINT id) override;

    // Synthetic input. Positions are screen coordinates; a press or release happens where the
    // pointer is. Times are taken from the clock unless given (ms).
    void MovePointer(int x, int y, DWORD time = 0);
    void Press(RawInputEvent::Button button = RawInputEvent::Button::Left, DWORD time = 0);
    void Release(RawInputEvent::Button button = RawInputEvent::Button::Left, DWORD time = 0);
    void Click(int x, int y, RawInputEvent::Button button = RawInputEvent::Button::Left);
    void DoubleClick(int x, int y, RawInputEvent::Button button = RawInputEvent::Button::Left);
    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    void TypeKey(UINT virtualKey);

    // The whole screen, and a PNG of it (false when the file cannot be written).
    Surface Snapshot();
    bool SaveSnapshot(const std::string& path);
    HCURSOR CursorShape() const;
    // The surface holding the pointer and keyboard grab, or null.
    HWND InputGrab() const;
    // How many times the layer has presented the window's surface since it was made.
    int PresentCount(HWND window) const;

    // The notification area: icons in the order added, and a mouse event on one of them.
    // Drawn, it is a strip of 16 x 16 cells with 2-pixel gaps on the button face colour,
    // each icon shrunk to its cell and blended over it by its alpha.
    std::vector<TrayIconDesc> TrayIcons() const;
    Surface NotificationArea() const;
    bool SendTrayMouse(HWND owner, UINT id, UINT mouseMessage);
    // A user's click and double-click on an icon, as its owner hears them: a click is
    // WM_MOUSEMOVE, the button's down and up; a double-click adds its double-click message
    // and a second up. False when there is no such icon.
    bool ClickTrayIcon(HWND owner, UINT id,
                       RawInputEvent::Button button = RawInputEvent::Button::Left);
    bool DoubleClickTrayIcon(HWND owner, UINT id,
                             RawInputEvent::Button button = RawInputEvent::Button::Left);
    // The pointer comes onto an icon (or moves on it) at a point of the screen, where the
    // pointer then is, and leaves it again, as a real tray reports it for the icon's tooltip;
    // the owner hears the move as WM_MOUSEMOVE. False when there is no such icon.
    bool HoverTrayIcon(HWND owner, UINT id, int x, int y);
    bool LeaveTrayIcon(HWND owner, UINT id);

private:
    struct SurfaceState {
        RECT rect{};
        bool shown = false;
        std::optional<Region> shape;
        Surface pixels;
        std::string title;
        int presents = 0;
    };

    void ComposeLocked(const RECT& area, Surface& out) const;
    bool SendTrayEvent(RawInputEvent event);

    const int m_width;
    const int m_height;
    mutable std::mutex m_lock;
    std::map<HWND, SurfaceState> m_surfaces;
    std::vector<HWND> m_stack; // topmost first
    std::vector<TrayIconDesc> m_tray;
    HCURSOR m_cursor = nullptr;
    POINT m_pointer{0, 0};
    HWND m_grab = nullptr;
};

// A headless display of the configured size, for a program or a test to install.
std::unique_ptr<DisplayDriver> CreateHeadlessDisplay();

// The running display when it is the headless one, else null.
HeadlessDisplay* ActiveHeadlessDisplay();
