#include "platform/display/x11/tray/xembed_tray_icon.h"

#include "platform/display/x11/tray/x_error_trap.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cctype>
#include <cerrno>
#include <string>
#include <unistd.h>

namespace {

constexpr long kRequestDock = 0;
constexpr long kXEmbedVersion = 0;
constexpr long kXEmbedMapped = 1;
// Until the tray says otherwise; trays resize their icons right after docking.
constexpr int kFirstSize = 24;

Atom Intern(Display* display, const std::string& name) {
    return XInternAtom(display, name.c_str(), False);
}

// The value of a colour channel placed into a visual's mask.
unsigned long Place(unsigned long value, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    unsigned long top = mask >> shift;
    return ((value * top + 127) / 255) << shift;
}

} // namespace

CXEmbedTrayIcon::CXEmbedTrayIcon(Display* display, int screen, PointerCallback onPointer)
    : m_display(display), m_screen(screen), m_root(RootWindow(display, screen)),
      m_onPointer(std::move(onPointer)),
      m_selection(Intern(display, "_NET_SYSTEM_TRAY_S" + std::to_string(screen))),
      m_managerAtom(Intern(display, "MANAGER")),
      m_opcode(Intern(display, "_NET_SYSTEM_TRAY_OPCODE")),
      m_xembedInfo(Intern(display, "_XEMBED_INFO")),
      m_visualAtom(Intern(display, "_NET_SYSTEM_TRAY_VISUAL")) {}

CXEmbedTrayIcon::~CXEmbedTrayIcon() {
    DropWindow();
    XFlush(m_display);
}

bool CXEmbedTrayIcon::Start() {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, m_root, &attributes)) {
        return false;
    }
    // MANAGER is sent to the root window with StructureNotifyMask.
    XSelectInput(m_display, m_root, attributes.your_event_mask | StructureNotifyMask);
    Dock();
    return true;
}

void CXEmbedTrayIcon::SetIcon(std::vector<TrayIconImage> sizes) {
    m_sizes = std::move(sizes);
    Paint();
}

// Looks for the tray and docks a fresh window with it. The server is grabbed so that the tray
// cannot vanish between finding it and asking to hear of its end.
void CXEmbedTrayIcon::Dock() {
    CXErrorTrap trap(m_display);
    XGrabServer(m_display);
    Window owner = XGetSelectionOwner(m_display, m_selection);
    if (owner != None) {
        XSelectInput(m_display, owner, StructureNotifyMask);
    }
    XUngrabServer(m_display);
    if (owner == None || (owner == m_manager && m_window != None)) {
        XFlush(m_display);
        return;
    }
    DropWindow();
    m_manager = owner;
    if (!CreateWindow()) {
        return;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = m_manager;
    request.xclient.message_type = m_opcode;
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = kRequestDock;
    request.xclient.data.l[2] = static_cast<long>(m_window);
    XSendEvent(m_display, m_manager, False, NoEventMask, &request);
    XFlush(m_display);
}

void CXEmbedTrayIcon::DropWindow() {
    CXErrorTrap trap(m_display);
    if (m_window != None) {
        XDestroyWindow(m_display, m_window);
        m_window = None;
    }
    if (m_colormap != None) {
        XFreeColormap(m_display, m_colormap);
        m_colormap = None;
    }
    m_docked = false;
}

// The tray's 32-bit visual when it names one; null means draw over the parent's background.
Visual* CXEmbedTrayIcon::TrayVisual(int& depth) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, m_manager, m_visualAtom, 0, 1, False, XA_VISUALID, &type,
                           &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return nullptr;
    }
    VisualID id = count == 1 && format == 32 ? *reinterpret_cast<unsigned long*>(data) : 0;
    XFree(data);
    XVisualInfo wanted{};
    wanted.visualid = id;
    wanted.screen = m_screen;
    int matches = 0;
    XVisualInfo* info =
        XGetVisualInfo(m_display, VisualIDMask | VisualScreenMask, &wanted, &matches);
    Visual* visual = nullptr;
    if (info != nullptr && matches > 0 && info->depth == 32 && info->c_class == TrueColor) {
        visual = info->visual;
        depth = info->depth;
    }
    if (info != nullptr) {
        XFree(info);
    }
    return visual;
}

bool CXEmbedTrayIcon::CreateWindow() {
    XSetWindowAttributes attributes{};
    unsigned long mask = CWEventMask;
    attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                            LeaveWindowMask;
    int depth = CopyFromParent;
    Visual* visual = TrayVisual(depth);
    m_argb = visual != nullptr;
    if (m_argb) {
        m_colormap = XCreateColormap(m_display, m_root, visual, AllocNone);
        attributes.colormap = m_colormap;
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
        mask |= CWColormap | CWBackPixel | CWBorderPixel;
    } else {
        depth = CopyFromParent;
        visual = CopyFromParent;
        attributes.background_pixmap = ParentRelative;
        mask |= CWBackPixmap;
    }
    m_window = XCreateWindow(m_display, m_root, 0, 0, kFirstSize, kFirstSize, 0, depth, InputOutput,
                             visual, mask, &attributes);
    if (m_window == None) {
        return false;
    }
    m_width = kFirstSize;
    m_height = kFirstSize;
    XWindowAttributes created;
    XGetWindowAttributes(m_display, m_window, &created);
    m_depth = created.depth;
    m_visual = created.visual;
    long info[2] = {kXEmbedVersion, kXEmbedMapped};
    XChangeProperty(m_display, m_window, m_xembedInfo, m_xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(info), 2);
    NameWindow();
    return true;
}

// Trays sort, place and list their icons by the window's class and name, as they do every
// other program's; an icon without them is one some trays put out of sight.
void CXEmbedTrayIcon::NameWindow() {
    std::string name = program_invocation_short_name;
    if (name.empty()) {
        name = "veltrane";
    }
    std::string className = name;
    className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
    XClassHint hint{name.data(), className.data()};
    XSetClassHint(m_display, m_window, &hint);
    // Not the program's bare name, which its own windows (a message box's caption) may carry.
    std::string title = name + " tray icon";
    XStoreName(m_display, m_window, title.c_str());
    XChangeProperty(m_display, m_window, Intern(m_display, "_NET_WM_NAME"),
                    Intern(m_display, "UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    long pid = static_cast<long>(getpid());
    XChangeProperty(m_display, m_window, Intern(m_display, "_NET_WM_PID"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
}

void CXEmbedTrayIcon::Paint() {
    if (m_window == None || m_width <= 0 || m_height <= 0) {
        return;
    }
    std::vector<std::uint32_t> cell = ScaleTrayIcon(m_sizes, m_width, m_height);
    Visual* visual = m_visual;
    XImage* image = XCreateImage(m_display, visual, static_cast<unsigned int>(m_depth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned int>(m_width),
                                 static_cast<unsigned int>(m_height), 32, 0);
    if (image == nullptr) {
        return;
    }
    std::vector<char> bytes(static_cast<std::size_t>(image->bytes_per_line) * m_height);
    image->data = bytes.data();
    // Without an alpha channel, only the mostly opaque pixels are drawn, over the parent's
    // background; with one, every pixel goes in premultiplied and the tray blends it.
    std::vector<char> maskBits(static_cast<std::size_t>((m_width + 7) / 8) * m_height, 0);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            std::uint32_t pixel = cell[static_cast<std::size_t>(y) * m_width + x];
            unsigned long alpha = pixel >> 24;
            unsigned long weight = m_argb ? alpha : 255;
            unsigned long value = Place(((pixel >> 16) & 0xFF) * weight / 255, visual->red_mask) |
                                  Place(((pixel >> 8) & 0xFF) * weight / 255, visual->green_mask) |
                                  Place((pixel & 0xFF) * weight / 255, visual->blue_mask);
            if (m_argb) {
                value |= alpha << 24;
            }
            XPutPixel(image, x, y, value);
            if (alpha >= 128) {
                maskBits[static_cast<std::size_t>(y) * ((m_width + 7) / 8) + x / 8] |=
                    static_cast<char>(1 << (x % 8));
            }
        }
    }
    CXErrorTrap trap(m_display);
    GC gc = XCreateGC(m_display, m_window, 0, nullptr);
    Pixmap mask = None;
    if (!m_argb) {
        XClearWindow(m_display, m_window);
        mask = XCreateBitmapFromData(m_display, m_window, maskBits.data(),
                                     static_cast<unsigned int>(m_width),
                                     static_cast<unsigned int>(m_height));
        XSetClipMask(m_display, gc, mask);
    }
    XPutImage(m_display, m_window, gc, image, 0, 0, 0, 0, static_cast<unsigned int>(m_width),
              static_cast<unsigned int>(m_height));
    if (mask != None) {
        XFreePixmap(m_display, mask);
    }
    XFreeGC(m_display, gc);
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(m_display);
}

void CXEmbedTrayIcon::Report(TrayPointerEvent::Kind kind, unsigned int button, int rootX, int rootY,
                             Time time) {
    if (m_onPointer) {
        m_onPointer(TrayPointerEvent{kind, button, rootX, rootY, time});
    }
}

bool CXEmbedTrayIcon::HandleEvent(const XEvent& event) {
    if (event.type == ClientMessage && event.xclient.window == m_root &&
        event.xclient.message_type == m_managerAtom &&
        static_cast<Atom>(event.xclient.data.l[1]) == m_selection) {
        Dock();
        return true;
    }
    if (event.type == DestroyNotify && m_manager != None &&
        event.xdestroywindow.window == m_manager) {
        // The tray took our window down with it or handed it back to the root; either way a
        // new window docks with the next tray, which may already be there.
        m_manager = None;
        XSync(m_display, False);
        XEvent gone;
        if (m_window != None && XCheckTypedWindowEvent(m_display, m_window, DestroyNotify, &gone)) {
            m_window = None;
        }
        DropWindow();
        Dock();
        return true;
    }
    if (m_window != None && event.xany.window == m_window) {
        return HandleIconEvent(event);
    }
    return false;
}

bool CXEmbedTrayIcon::HandleIconEvent(const XEvent& event) {
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0) {
            Paint();
        }
        break;
    case ConfigureNotify:
        if (event.xconfigure.width != m_width || event.xconfigure.height != m_height) {
            m_width = event.xconfigure.width;
            m_height = event.xconfigure.height;
            Paint();
        }
        break;
    case ReparentNotify:
        m_docked = event.xreparent.parent != m_root;
        break;
    case DestroyNotify:
        // Taken down with the tray; a new one docks when the next tray announces itself.
        m_window = None;
        DropWindow();
        break;
    case ButtonPress:
    case ButtonRelease:
        Report(event.type == ButtonPress ? TrayPointerEvent::Kind::Press
                                         : TrayPointerEvent::Kind::Release,
               event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root,
               event.xbutton.time);
        break;
    case MotionNotify:
        Report(TrayPointerEvent::Kind::Move, 0, event.xmotion.x_root, event.xmotion.y_root,
               event.xmotion.time);
        break;
    case EnterNotify:
    case LeaveNotify:
        // A grab's coming and going (a popup menu taking the pointer) is no move of the
        // pointer: what it meant for the icon was said by the press that opened the menu.
        if (event.xcrossing.mode == NotifyNormal) {
            Report(event.type == EnterNotify ? TrayPointerEvent::Kind::Enter
                                             : TrayPointerEvent::Kind::Leave,
                   0, event.xcrossing.x_root, event.xcrossing.y_root, event.xcrossing.time);
        }
        break;
    default:
        break;
    }
    return true;
}
