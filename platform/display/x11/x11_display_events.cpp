// The event pump: X events become the layer's raw input and window commands. Translation
// happens under the display's lock; the layer is called only after it is released, because
// the layer calls back into the display (a move places the surface again).

#include "platform/display/x11/x11_display.h"
#include "platform/display/x11/x11_keys.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/position_api.h"
#include "platform/user/shutdown_signals.h"

#include <unistd.h>

namespace {

RawInputEvent PointerEvent(RawInputEvent::Kind kind, int rootX, int rootY) {
    RawInputEvent event;
    event.kind = kind;
    event.screen = POINT{rootX, rootY};
    // Double-clicks are timed by the layer's own clock, not the server's.
    event.time = 0;
    return event;
}

bool ButtonOf(unsigned button, RawInputEvent::Button* out) {
    switch (button) {
    case Button1:
        *out = RawInputEvent::Button::Left;
        return true;
    case Button2:
        *out = RawInputEvent::Button::Middle;
        return true;
    case Button3:
        *out = RawInputEvent::Button::Right;
        return true;
    default:
        return false; // wheel steps have no raw input yet
    }
}

void Deliver(std::vector<std::function<void()>>& calls, const RawInputEvent& event) {
    calls.push_back([event] { DeliverRawInput(event); });
}

} // namespace

void X11Display::PumpEvents() {
    std::vector<LayerCall> calls;
    {
        std::lock_guard guard(m_lock);
        if (m_nudge[0] >= 0) {
            char buffer[64];
            while (read(m_nudge[0], buffer, sizeof buffer) > 0) {
            }
        }
        if (!X11Connection::Failed()) {
            while (XPending(m_x.Get()) > 0 && !X11Connection::Failed()) {
                XEvent event{};
                XNextEvent(m_x.Get(), &event);
                TranslateLocked(event, calls);
            }
        }
        if (m_focusLeft && !X11Connection::Failed()) {
            m_focusLeft = false;
            CheckFocusLocked(calls);
        }
        bool shutdown = TakeShutdownRequest() || X11Connection::Failed();
        if (shutdown && !m_quitPosted) {
            m_quitPosted = true;
            calls.push_back([] { PostQuitMessage(X11Connection::Failed() ? 1 : 0); });
        }
    }
    for (LayerCall& call : calls) {
        call();
    }
}

void X11Display::TranslateLocked(const XEvent& event, std::vector<LayerCall>& calls) {
    if (event.type == m_x.ShmCompletionType()) {
        CompletedLocked(event);
        return;
    }
    if (m_tray) {
        std::vector<RawInputEvent> trayInput;
        bool taken = m_tray->HandleEvent(event, trayInput);
        for (const RawInputEvent& input : trayInput) {
            Deliver(calls, input);
        }
        if (taken) {
            return;
        }
    }
    RawInputEvent::Button button{};
    switch (event.type) {
    case MotionNotify:
        SyncButtonsLocked(event.xmotion.state, calls);
        Deliver(calls, PointerEvent(RawInputEvent::Kind::MouseMove, event.xmotion.x_root,
                                    event.xmotion.y_root));
        break;
    case EnterNotify:
    case LeaveNotify:
        // The layer tracks hovering by hit-testing; it only needs to know where the pointer is.
        SyncButtonsLocked(event.xcrossing.state, calls);
        Deliver(calls, PointerEvent(RawInputEvent::Kind::MouseMove, event.xcrossing.x_root,
                                    event.xcrossing.y_root));
        break;
    case ButtonPress:
    case ButtonRelease:
        // The state is the one before this event, so a press of a button we hold as down
        // shows that its release went elsewhere.
        SyncButtonsLocked(event.xbutton.state, calls);
        if (ButtonOf(event.xbutton.button, &button)) {
            NoteButtonLocked(event.xbutton.button, event.type == ButtonPress);
            RawInputEvent raw = PointerEvent(RawInputEvent::Kind::MouseMove, event.xbutton.x_root,
                                             event.xbutton.y_root);
            Deliver(calls, raw);
            raw.kind = event.type == ButtonPress ? RawInputEvent::Kind::ButtonDown
                                                 : RawInputEvent::Kind::ButtonUp;
            raw.button = button;
            Deliver(calls, raw);
        }
        break;
    case KeyPress:
    case KeyRelease: {
        SyncButtonsLocked(event.xkey.state, calls);
        KeySym symbol =
            XkbKeycodeToKeysym(m_x.Get(), static_cast<KeyCode>(event.xkey.keycode), 0, 0);
        if (UINT virtualKey = VirtualKeyFromKeySym(symbol)) {
            RawInputEvent raw;
            raw.kind =
                event.type == KeyPress ? RawInputEvent::Kind::KeyDown : RawInputEvent::Kind::KeyUp;
            raw.virtualKey = virtualKey;
            Deliver(calls, raw);
        }
        break;
    }
    case Expose: {
        HWND window = OwnerOf(event.xexpose.window);
        ExposeLocked(window,
                     RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                          event.xexpose.y + event.xexpose.height});
        break;
    }
    case ConfigureNotify:
        TranslateConfigure(event.xconfigure, calls);
        break;
    case MapNotify:
        if (HWND window = OwnerOf(event.xmap.window)) {
            SurfaceState& state = m_surfaces[window];
            if (state.iconified && state.iconicUnmapped) {
                // Restored by the user through the window manager (a taskbar, a pager).
                state.iconified = false;
                state.iconicUnmapped = false;
                state.shown = true;
                calls.push_back([window] { PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0); });
            }
        }
        break;
    case UnmapNotify:
        if (HWND window = OwnerOf(event.xunmap.window)) {
            SurfaceState& state = m_surfaces[window];
            state.iconicUnmapped = state.iconicUnmapped || state.iconified;
        }
        break;
    case FocusIn:
    case FocusOut:
        TranslateFocus(event.xfocus, calls);
        break;
    case ClientMessage:
        TranslateClientMessage(event.xclient, calls);
        break;
    default:
        break;
    }
}

// Focus moving inside a window or passing to a grab (a tracked menu) changes nothing.
void X11Display::TranslateFocus(const XFocusChangeEvent& event, std::vector<LayerCall>& calls) {
    if ((event.mode != NotifyNormal && event.mode != NotifyWhileGrabbed) ||
        event.detail == NotifyInferior || event.detail == NotifyPointer) {
        return;
    }
    HWND window = OwnerOf(event.window);
    if (window == nullptr || m_surfaces[window].popup) {
        return;
    }
    if (event.type == FocusIn) {
        RawInputEvent raw;
        raw.kind = RawInputEvent::Kind::Activate;
        raw.window = window;
        Deliver(calls, raw);
    } else {
        // Where the focus went is known once the pending events are read.
        m_focusLeft = true;
    }
}

void X11Display::CheckFocusLocked(std::vector<LayerCall>& calls) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_x.Get(), &focus, &revert);
    if (focus == 0 || focus == PointerRoot || OwnerOf(focus) == nullptr) {
        RawInputEvent raw;
        raw.kind = RawInputEvent::Kind::Deactivate;
        Deliver(calls, raw);
    }
}

void X11Display::ExposeLocked(HWND window, const RECT& area) {
    auto found = m_surfaces.find(window);
    if (window == nullptr || found == m_surfaces.end()) {
        return;
    }
    SurfaceState& state = found->second;
    state.presenter->Repaint(state.xwindow, m_gc, area);
}

void X11Display::CompletedLocked(const XEvent& event) {
    ShmSeg segment = reinterpret_cast<const XShmCompletionEvent&>(event).shmseg;
    for (auto& [handle, state] : m_surfaces) {
        if (state.presenter->Owns(segment)) {
            state.presenter->Completed(segment);
            return;
        }
    }
}

void X11Display::TranslateConfigure(const XConfigureEvent& event, std::vector<LayerCall>& calls) {
    // Only the window manager's synthetic notices carry root coordinates; real ones are
    // relative to a frame we never see.
    HWND window = OwnerOf(event.window);
    if (window == nullptr || !event.send_event) {
        return;
    }
    SurfaceState& state = m_surfaces[window];
    if (event.x == state.rect.left && event.y == state.rect.top) {
        return;
    }
    // The manager moved the window (an interactive move it ran): the layer follows.
    int width = state.rect.right - state.rect.left;
    int height = state.rect.bottom - state.rect.top;
    state.rect = RECT{event.x, event.y, event.x + width, event.y + height};
    int x = event.x;
    int y = event.y;
    calls.push_back([window, x, y] {
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

void X11Display::TranslateClientMessage(const XClientMessageEvent& event,
                                        std::vector<LayerCall>& calls) {
    HWND window = OwnerOf(event.window);
    if (window == nullptr) {
        return;
    }
    const X11Atoms& atoms = m_x.Atoms();
    if (event.message_type == atoms.veltraneCommand && event.format == 32) {
        TranslateForeignRequest(window, event, calls);
        return;
    }
    if (event.message_type == atoms.wmProtocols &&
        static_cast<Atom>(event.data.l[0]) == atoms.wmDeleteWindow) {
        calls.push_back([window] { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); });
    }
}
