// Where the pointer and keyboard go besides their usual windows: grabbed by the layer while a
// menu is tracked, handed to the window manager for a move, and the buttons' state kept true
// when a release went to someone else meanwhile.

#include "platform/display/x11/x11_display.h"
#include "platform/display/x11/x11_wm_hints.h"

#include <chrono>
#include <thread>

namespace {

constexpr unsigned int kPointerGrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct ButtonBit {
    unsigned int xbutton;
    unsigned int mask;
    RawInputEvent::Button layer;
};

constexpr ButtonBit kButtons[] = {{Button1, Button1Mask, RawInputEvent::Button::Left},
                                  {Button2, Button2Mask, RawInputEvent::Button::Middle},
                                  {Button3, Button3Mask, RawInputEvent::Button::Right}};

} // namespace

void X11Display::GrabInput(HWND window, bool grab) {
    if (!grab) {
        std::lock_guard guard(m_lock);
        if (!X11Connection::Failed()) {
            XUngrabPointer(m_x.Get(), CurrentTime);
            XUngrabKeyboard(m_x.Get(), CurrentTime);
            XFlush(m_x.Get());
        }
        return;
    }
    // Another client may hold a grab for a moment (a window manager finishing a click, a panel
    // that opened us from its button), so the grab is tried again for a short while. The lock
    // is let go between tries so that other threads keep drawing.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGrabWaitMs);
    for (;;) {
        {
            std::lock_guard guard(m_lock);
            SurfaceState* state = FindLocked(window);
            if (state == nullptr) {
                return;
            }
            // owner_events: our own windows still get their events as usual; everything
            // else (other programs' windows, the desktop) comes to the grab window.
            int pointer = XGrabPointer(m_x.Get(), state->xwindow, True, kPointerGrabMask,
                                       GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
            int keyboard = pointer == GrabSuccess
                               ? XGrabKeyboard(m_x.Get(), state->xwindow, True, GrabModeAsync,
                                               GrabModeAsync, CurrentTime)
                               : GrabNotViewable;
            if (pointer == GrabSuccess && keyboard == GrabSuccess) {
                return;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool X11Display::BeginManagedMove(HWND window, bool keyboard, POINT pointer) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr || state->popup || !state->shown || state->iconified ||
        !ManagerSupports(m_x, m_x.Atoms().netWmMoveResize)) {
        return false;
    }
    RequestInteractiveMove(m_x, state->xwindow, keyboard, pointer.x, pointer.y);
    if (!keyboard) {
        // The manager's grab takes the release: the layer counts the button as up already.
        m_buttonsHeld &= ~static_cast<unsigned int>(Button1Mask);
    }
    XFlush(m_x.Get());
    NudgeIfQueuedLocked();
    return true;
}

void X11Display::SyncButtonsLocked(unsigned int state, std::vector<LayerCall>& calls) {
    for (const ButtonBit& bit : kButtons) {
        if ((m_buttonsHeld & bit.mask) != 0 && (state & bit.mask) == 0) {
            m_buttonsHeld &= ~bit.mask;
            RawInputEvent raw;
            raw.kind = RawInputEvent::Kind::ButtonLost;
            raw.button = bit.layer;
            calls.push_back([raw] { DeliverRawInput(raw); });
        }
    }
}

void X11Display::NoteButtonLocked(unsigned int button, bool down) {
    for (const ButtonBit& bit : kButtons) {
        if (bit.xbutton == button) {
            m_buttonsHeld = down ? (m_buttonsHeld | bit.mask) : (m_buttonsHeld & ~bit.mask);
        }
    }
}
