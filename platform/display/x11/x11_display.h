#pragma once

// The real screen: each top-level surface of the layer is an X window showing the surface's
// pixels, and the server's input comes back to the layer as raw input. Window-manager
// conventions (EWMH, ICCCM, Motif hints) make the layer's self-drawn windows behave as the
// desktop expects.

#include "platform/display/x11/x11_connection.h"
#include "platform/display/x11/x11_cursors.h"
#include "platform/display/x11/x11_presenter.h"
#include "platform/display/x11/x11_tray_area.h"
#include "platform/user/display_driver.h"
#include "platform/user/raw_input.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class X11Display final : public DisplayDriver {
public:
    X11Display();
    ~X11Display() override;

    // False when no server answered or its screen cannot show our pixels.
    bool Usable() const;

    const char* Name() const override { return "x11"; }
    SIZE ScreenSize() const override { return m_screen; }
    bool CreateSurface(HWND window, const SurfaceDesc& desc) override;
    void DestroySurface(HWND window) override;
    void PlaceSurface(HWND window, const RECT& screenRect) override;
    void ShowSurface(HWND window, bool visible) override;
    void MinimizeSurface(HWND window) override;
    // Retries for up to kGrabWaitMs while another client holds the pointer or keyboard.
    void GrabInput(HWND window, bool grab) override;
    // Through _NET_WM_MOVERESIZE, when the running window manager lists it as supported.
    bool BeginManagedMove(HWND window, bool keyboard, POINT pointer) override;
    void RestackSurfaces(const std::vector<HWND>& topToBottom) override;
    void ShapeSurface(HWND window, bool shaped, const std::vector<RECT>& shape) override;
    void PresentSurface(HWND window, const Surface& pixels,
                        const std::vector<RECT>& damage) override;
    void SetSurfaceTitle(HWND window, const std::string& title) override;
    void SetSurfaceIcon(HWND window, const std::vector<Surface>& pictures) override;
    bool ReadScreen(const RECT& area, Surface& out) override;
    void SetCursorShape(HCURSOR cursor) override;
    int EventFd() const override { return m_pollFd; }
    void PumpEvents() override;
    // XEmbed icons in the desktop's system tray; an icon added while there is none docks when
    // one starts.
    bool AddTrayIcon(const TrayIconDesc& icon) override;
    bool ModifyTrayIcon(const TrayIconDesc& icon) override;
    bool DeleteTrayIcon(HWND owner, UINT id) override;
    void ActivateSurface(HWND window) override;
    void PublishProperty(HWND window, const std::string& name, HANDLE value, bool present) override;
    std::vector<ScreenWindow> ScreenStacking() override;
    bool ForeignWindowExists(ForeignWindowId window) override;
    bool ReadForeignProperty(ForeignWindowId window, const std::string& name,
                             HANDLE* value) override;
    bool SendForeignRequest(ForeignWindowId window, ForeignRequest request,
                            int showCommand) override;

    static constexpr int kGrabWaitMs = 500;

    // The X window showing a surface (0 when there is none), for tests and the tray client.
    Window XWindowOf(HWND window) const;
    const X11Connection& Connection() const { return m_x; }

private:
    struct SurfaceState {
        Window xwindow = 0;
        RECT rect{};
        bool popup = false;
        bool shown = false;
        bool iconified = false;
        // The window manager has taken an iconified window off the screen; only a map after
        // that is a restore (an earlier map notice may still be on its way).
        bool iconicUnmapped = false;
        std::string title;
        bool shaped = false;
        std::vector<RECT> shape;
        std::unique_ptr<X11Presenter> presenter; // keeps what the window shows, for exposures
    };
    // What the event pump hands the layer once the lock is released.
    using LayerCall = std::function<void()>;

    SurfaceState* FindLocked(HWND window);
    HWND OwnerOf(Window xwindow) const;
    void TranslateLocked(const XEvent& event, std::vector<LayerCall>& calls);
    void TranslateConfigure(const XConfigureEvent& event, std::vector<LayerCall>& calls);
    void TranslateClientMessage(const XClientMessageEvent& event, std::vector<LayerCall>& calls);
    void ExposeLocked(HWND window, const RECT& area);
    void CompletedLocked(const XEvent& event);
    void TranslateFocus(const XFocusChangeEvent& event, std::vector<LayerCall>& calls);
    // After the keyboard focus left a window of ours: deactivates when it left the program.
    void CheckFocusLocked(std::vector<LayerCall>& calls);
    void TranslateForeignRequest(HWND window, const XClientMessageEvent& event,
                                 std::vector<LayerCall>& calls);
    // The marked windows (ours and other processes') under an X window, bottom to top.
    void CollectMarkedLocked(Window xwindow, int depth, std::vector<ScreenWindow>& out);
    bool MarkedLocked(Window xwindow, long* pid);
    // A timestamp from the server, for requests that window managers weigh by time.
    Time ServerTimeLocked();
    void NudgeIfQueuedLocked();
    // A button the layer holds as pressed that the event's state says is up lost its release
    // to another client (a window manager's move, a grab that ended): the layer is told.
    void SyncButtonsLocked(unsigned int state, std::vector<LayerCall>& calls);
    void NoteButtonLocked(unsigned int button, bool down);

    X11Connection m_x;
    SIZE m_screen{0, 0};
    GC m_gc = nullptr;
    mutable std::mutex m_lock;
    std::map<HWND, SurfaceState> m_surfaces;
    std::vector<HWND> m_stack;
    std::unique_ptr<X11Cursors> m_cursors;
    std::unique_ptr<X11TrayArea> m_tray;
    Cursor m_cursor = 0;
    int m_pollFd = -1;
    int m_nudge[2] = {-1, -1};
    bool m_quitPosted = false;
    Window m_timeWindow = 0;
    bool m_focusLeft = false;
    unsigned int m_buttonsHeld = 0; // Button1Mask... of presses the layer was given
};

// The running display when it is the X11 one, else null.
X11Display* ActiveX11Display();
