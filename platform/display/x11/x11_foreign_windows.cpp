// Windows of other processes of ours on the same X display. Each managed window of ours is
// marked with the owning process id; its window properties are published as X properties
// under names of their own; and a request for another process's window is a client message
// to that window, which only its creator receives and turns into the same call on its own
// window. Any X client may send such a message: it is honoured only for a window of this
// process, and only for the calls a second copy of a program makes on the first.

#include "platform/display/x11/x11_display.h"
#include "platform/display/x11/x11_wm_hints.h"
#include "platform/user/input_api.h"
#include "platform/user/position_api.h"

#include <cctype>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kMaxShowCommand = 11; // SW_FORCEMINIMIZE

// Window property names are matched without regard to case, and an atom name is any byte
// string: letters and digits go as upper case, everything else as _XX, so that no name can
// reach outside its prefix or look like another.
std::string PropertyAtomName(const std::string& name) {
    std::string atom = "_VELTRANE_PROP_";
    for (unsigned char c : name) {
        if (std::isalnum(c) != 0 && c < 0x80) {
            atom += static_cast<char>(std::toupper(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02X", c);
            atom += escaped;
        }
    }
    return atom;
}

// A handle value travels as its low and high 32 bits.
void SplitValue(HANDLE value, long (&words)[2]) {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(value));
    words[0] = static_cast<long>(bits & 0xFFFFFFFFu);
    words[1] = static_cast<long>(bits >> 32);
}

HANDLE JoinValue(const unsigned long* words) {
    std::uint64_t bits = (words[0] & 0xFFFFFFFFu) | ((words[1] & 0xFFFFFFFFu) << 32);
    return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(bits));
}

Bool IsTimeNotice(XDisplay*, XEvent* event, XPointer window) {
    return event->type == PropertyNotify &&
           event->xproperty.window == *reinterpret_cast<Window*>(window);
}

} // namespace

Time X11Display::ServerTimeLocked() {
    if (m_timeWindow == 0) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_timeWindow = XCreateWindow(m_x.Get(), m_x.Root(), -1, -1, 1, 1, 0, 0, InputOnly,
                                     CopyFromParent, CWEventMask, &attributes);
    }
    // Touching a property makes the server report the time of the change.
    XChangeProperty(m_x.Get(), m_timeWindow, m_x.Atoms().veltraneTime, XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    XEvent event{};
    XIfEvent(m_x.Get(), &event, IsTimeNotice, reinterpret_cast<XPointer>(&m_timeWindow));
    return event.xproperty.time;
}

void X11Display::ActivateSurface(HWND window) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr || state->popup || !state->shown) {
        return;
    }
    RequestActivation(m_x, state->xwindow, ServerTimeLocked());
    XFlush(m_x.Get());
    NudgeIfQueuedLocked();
}

void X11Display::PublishProperty(HWND window, const std::string& name, HANDLE value, bool present) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr || state->popup) {
        return;
    }
    Atom atom = XInternAtom(m_x.Get(), PropertyAtomName(name).c_str(), False);
    if (present) {
        long words[2];
        SplitValue(value, words);
        XChangeProperty(m_x.Get(), state->xwindow, atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(words), 2);
    } else {
        XDeleteProperty(m_x.Get(), state->xwindow, atom);
    }
    XFlush(m_x.Get());
}

bool X11Display::MarkedLocked(Window xwindow, long* pid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool marked =
        XGetWindowProperty(m_x.Get(), xwindow, m_x.Atoms().veltraneWindow, 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1;
    if (marked && pid != nullptr) {
        *pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return marked;
}

// A managed window sits inside its manager's frame (one or two levels under the root); a
// withdrawn one (hidden) is the root's own child again.
void X11Display::CollectMarkedLocked(Window xwindow, int depth, std::vector<ScreenWindow>& out) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(m_x.Get(), xwindow, &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        long pid = 0;
        if (MarkedLocked(children[i], &pid)) {
            HWND local = pid == static_cast<long>(getpid()) ? OwnerOf(children[i]) : nullptr;
            if (local != nullptr || pid != static_cast<long>(getpid())) {
                out.push_back(ScreenWindow{local, local ? 0 : children[i]});
            }
        } else if (depth < 3) {
            CollectMarkedLocked(children[i], depth + 1, out);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
}

std::vector<ScreenWindow> X11Display::ScreenStacking() {
    std::lock_guard guard(m_lock);
    std::vector<ScreenWindow> stacking;
    if (X11Connection::Failed()) {
        return stacking;
    }
    {
        X11ErrorTrap trap(m_x.Get());
        CollectMarkedLocked(m_x.Root(), 1, stacking);
    }
    NudgeIfQueuedLocked();
    bool foreign = false;
    for (const ScreenWindow& entry : stacking) {
        foreign = foreign || entry.local == nullptr;
    }
    if (!foreign) {
        return {};
    }
    // The server lists children bottom to top.
    return std::vector<ScreenWindow>(stacking.rbegin(), stacking.rend());
}

bool X11Display::ForeignWindowExists(ForeignWindowId window) {
    std::lock_guard guard(m_lock);
    if (X11Connection::Failed()) {
        return false;
    }
    X11ErrorTrap trap(m_x.Get());
    long pid = 0;
    return MarkedLocked(static_cast<Window>(window), &pid) && pid != static_cast<long>(getpid());
}

bool X11Display::ReadForeignProperty(ForeignWindowId window, const std::string& name,
                                     HANDLE* value) {
    std::lock_guard guard(m_lock);
    if (X11Connection::Failed()) {
        return false;
    }
    // An atom nobody has made names no property anywhere.
    Atom atom = XInternAtom(m_x.Get(), PropertyAtomName(name).c_str(), True);
    if (atom == None) {
        return false;
    }
    X11ErrorTrap trap(m_x.Get());
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found =
        XGetWindowProperty(m_x.Get(), static_cast<Window>(window), atom, 0, 2, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 2;
    if (found) {
        *value = JoinValue(reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool X11Display::SendForeignRequest(ForeignWindowId window, ForeignRequest request,
                                    int showCommand) {
    std::lock_guard guard(m_lock);
    if (X11Connection::Failed()) {
        return false;
    }
    auto target = static_cast<Window>(window);
    X11ErrorTrap trap(m_x.Get());
    long pid = 0;
    if (!MarkedLocked(target, &pid) || pid == static_cast<long>(getpid())) {
        return false;
    }
    Time time = ServerTimeLocked();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = m_x.Atoms().veltraneCommand;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(request);
    event.xclient.data.l[1] = showCommand;
    event.xclient.data.l[2] = static_cast<long>(time);
    // No event mask: the message goes to the client that made the window, its owner.
    XSendEvent(m_x.Get(), target, False, NoEventMask, &event);
    if (request == ForeignRequest::Foreground) {
        RequestActivation(m_x, target, time);
    }
    bool sent = !trap.Caught();
    NudgeIfQueuedLocked();
    return sent;
}

void X11Display::TranslateForeignRequest(HWND window, const XClientMessageEvent& event,
                                         std::vector<LayerCall>& calls) {
    long request = event.data.l[0];
    long showCommand = event.data.l[1];
    if (request == static_cast<long>(ForeignRequest::Show) && showCommand >= 0 &&
        showCommand <= kMaxShowCommand) {
        int command = static_cast<int>(showCommand);
        calls.push_back([window, command] { ShowWindow(window, command); });
    } else if (request == static_cast<long>(ForeignRequest::Foreground)) {
        calls.push_back([window] {
            // Activating the window makes it its own last active popup; ask first.
            HWND popup = GetLastActivePopup(window);
            SetForegroundWindow(window);
            if (popup != nullptr && popup != window) {
                SetForegroundWindow(popup);
            }
        });
    }
}
