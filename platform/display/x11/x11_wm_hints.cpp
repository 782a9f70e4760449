/*
 * Writes the properties and sends the root messages that tell an X11 window manager how to treat a
 * window. ApplyWindowManagerHints sets a window's role in one go, popups getting only a process id
 * and a window type; title, icon and placement have setters of their own. Activation and
 * interactive moves are requested by client messages to the root window. Format 32 data is passed
 * as C longs throughout, which Xlib expects even where a long has 64 bits.
 */
#include "platform/display/x11/x11_wm_hints.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

// The layout the Motif window manager hints have always had on the wire.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
// Says that the decorations field counts; without this bit in flags a manager ignores the field.
constexpr unsigned long kMotifHintsDecorations = 1ul << 1;

// An Atom is an unsigned long, so the vector's storage already has the layout Xlib wants for
// format 32. An empty list still writes the property, with zero items.
void SetAtomList(const X11Connection& x, Window window, Atom property,
                 const std::vector<Atom>& atoms) {
    XChangeProperty(x.Get(), window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

// The event names the window it concerns but is sent to the root. The mask pair delivers it to the
// client that holds SubstructureRedirect there, which is the window manager.
void SendRootMessage(const X11Connection& x, Window window, Atom type, const long (&data)[5]) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) {
        event.xclient.data.l[i] = data[i];
    }
    XSendEvent(x.Get(), x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// A format-32 property of the given type as its items (longs on the client side); empty when
// it is missing, of another type, or the window is gone.
std::vector<unsigned long> ReadCardinals(const X11Connection& x, Window window, Atom property,
                                         Atom type, long most) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // `most` caps the read in 32-bit units, thus in items. A type mismatch still returns Success,
    // with the actual type and no items, so type and format are checked too.
    if (XGetWindowProperty(x.Get(), window, property, 0, most, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && actualType == type && format == 32) {
        const auto* words = reinterpret_cast<const unsigned long*>(data);
        items.assign(words, words + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

} // namespace

void SetPlacementHints(const X11Connection& x, Window window, int x0, int y0, int width,
                       int height) {
    XSizeHints hints{};
    // The US flags mark position and size as chosen by the user, which managers override less
    // readily than the program's choice in the P flags.
    hints.flags = USPosition | USSize | PPosition | PSize;
    hints.x = x0;
    hints.y = y0;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(x.Get(), window, &hints);
}

void ApplyWindowManagerHints(const X11Connection& x, Window window, const X11WindowRole& role,
                             int x0, int y0, int width, int height) {
    const X11Atoms& atoms = x.Atoms();
    // Held in a long, not a pid_t, because Xlib reads a whole long for the one item.
    long pid = static_cast<long>(getpid());
    XChangeProperty(x.Get(), window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    if (role.popup) {
        // A compositing manager draws no frame and no shadow of its own around a window of
        // this type; the menu code gives its popups their own.
        SetAtomList(x, window, atoms.netWmWindowType, {atoms.netWmWindowTypePopupMenu});
        return;
    }
    // Decorations flagged as given and set to 0 ask for no frame at all.
    MotifHints motif{kMotifHintsDecorations, 0, 0, 0, 0};
    XChangeProperty(x.Get(), window, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&motif), 5);
    // Makes the manager send a close request as a message instead of cutting the client's
    // connection.
    SetAtomList(x, window, atoms.wmProtocols, {atoms.wmDeleteWindow});
    SetPlacementHints(x, window, x0, y0, width, height);

    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(x.Get(), window, &wmHints);

    std::vector<Atom> state;
    bool owned = role.transientFor != 0;
    // An owned window stays off the taskbar unless appWindow is set; a tool window stays off even
    // then.
    if (role.tool || (owned && !role.appWindow)) {
        state.push_back(atoms.netWmStateSkipTaskbar);
        state.push_back(atoms.netWmStateSkipPager);
    }
    if (role.topmost) {
        state.push_back(atoms.netWmStateAbove);
    }
    // Written even when the list is empty, so states from an earlier call don't linger.
    SetAtomList(x, window, atoms.netWmState, state);
    // tool wins over ownership: an owned tool window is a utility, yet still gets the transient
    // hint below.
    Atom type = role.tool ? atoms.netWmWindowTypeUtility
                          : (owned ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal);
    SetAtomList(x, window, atoms.netWmWindowType, {type});
    if (owned) {
        XSetTransientForHint(x.Get(), window, role.transientFor);
    }
}

void SetWindowTitle(const X11Connection& x, Window window, const std::string& utf8) {
    const X11Atoms& atoms = x.Atoms();
    XChangeProperty(x.Get(), window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    // Older tools read WM_NAME; they get the same bytes.
    XChangeProperty(x.Get(), window, XA_WM_NAME, atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
}

void SetWindowIcon(const X11Connection& x, Window window, const std::vector<Surface>& icons) {
    if (icons.empty()) {
        XDeleteProperty(x.Get(), window, x.Atoms().netWmIcon);
        return;
    }
    // Format 32 properties travel as longs on the client side, whatever their size.
    std::vector<long> data;
    // Pictures follow one another as width, height, then rows from the top: a 16x16 icon takes 2 +
    // 256 = 258 items.
    for (const Surface& icon : icons) {
        data.push_back(icon.Width());
        data.push_back(icon.Height());
        for (int y = 0; y < icon.Height(); ++y) {
            for (int col = 0; col < icon.Width(); ++col) {
                data.push_back(static_cast<long>(icon.Pixel(col, y)));
            }
        }
    }
    XChangeProperty(x.Get(), window, x.Atoms().netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

void RequestActivation(const X11Connection& x, Window window, Time time) {
    // Source 2: a request on the user's behalf, which window managers honour at once.
    const long data[5] = {2, static_cast<long>(time), 0, 0, 0};
    SendRootMessage(x, window, x.Atoms().netActiveWindow, data);
}

void RequestInteractiveMove(const X11Connection& x, Window window, bool keyboard, int rootX,
                            int rootY) {
    constexpr long kMove = 8;
    constexpr long kMoveByKeyboard = 10;
    XUngrabPointer(x.Get(), CurrentTime);
    XUngrabKeyboard(x.Get(), CurrentTime);
    // Source 1: a request of the application itself.
    const long data[5] = {rootX, rootY, keyboard ? kMoveByKeyboard : kMove,
                          keyboard ? 0 : static_cast<long>(Button1), 1};
    SendRootMessage(x, window, x.Atoms().netWmMoveResize, data);
}

bool ManagerSupports(const X11Connection& x, Atom feature) {
    XDisplay* display = x.Get();
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    // The check window named on the root may be gone, and reading it then raises an X error that
    // would end the program by default.
    X11ErrorTrap trap(display);
    std::vector<unsigned long> checkWindow = ReadCardinals(x, x.Root(), check, XA_WINDOW, 1);
    // A live manager's check window carries the same property naming itself: if the root says
    // 0x40, window 0x40 must say 0x40 too.
    if (checkWindow.empty() ||
        ReadCardinals(x, checkWindow[0], check, XA_WINDOW, 1) != checkWindow || trap.Caught()) {
        return false;
    }
    std::vector<unsigned long> atoms = ReadCardinals(x, x.Root(), supported, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), feature) != atoms.end();
}
