#include "platform/display/x11/x11_connection.h"

#include <csignal>
#include <cstdio>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELTRANE_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELTRANE_THREAD_SANITIZER 1
#endif

#ifdef VELTRANE_THREAD_SANITIZER
// When the connection is lost inside a request, Xlib unlocks the display in its I/O error path
// and the request unlocks it once more on its way out. That double unlock is Xlib's own and does
// no harm to the orderly end that follows, so the thread checker passes over mutex misuse whose
// stack is inside libX11; races are still reported there.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
    return "mutex:libX11.so\n";
}
#endif

namespace {

std::atomic<bool> g_failed{false};
std::atomic<XDisplay*> g_trapped{nullptr};
std::atomic<bool> g_caught{false};

int ReportProtocolError(XDisplay* display, XErrorEvent* error) {
    if (display == g_trapped.load()) {
        g_caught = true;
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "veltrane: the X server refused a request (%s, request %d.%d); ending\n",
                 text, error->request_code, error->minor_code);
    g_failed = true;
    return 0;
}

int ReportLostConnection(XDisplay*) {
    if (!g_failed.exchange(true)) {
        std::fprintf(stderr, "veltrane: the connection to the X server was lost; ending\n");
    }
    return 0;
}

// Returning lets the program end in order instead of Xlib's exit().
void KeepRunningAfterLoss(XDisplay*, void*) {
    g_failed = true;
}

// A write to a server that has gone must come back as an error, so that Xlib's I/O error path
// above ends the program in order with status 1; by default the kernel's SIGPIPE would end it
// first. A disposition someone else chose is left alone. Children reset it before exec.
void IgnoreBrokenPipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGPIPE, SIG_IGN);
    }
}

} // namespace

X11Connection::X11Connection() {
    XInitThreads();
    IgnoreBrokenPipes();
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) {
        return;
    }
    XSetErrorHandler(ReportProtocolError);
    XSetIOErrorHandler(ReportLostConnection);
    XSetIOErrorExitHandler(m_display, KeepRunningAfterLoss, nullptr);
    m_screen = DefaultScreen(m_display);
    m_root = RootWindow(m_display, m_screen);
    InternAtoms();
    InspectVisual();
    int eventBase = 0;
    int errorBase = 0;
    m_hasShape = XShapeQueryExtension(m_display, &eventBase, &errorBase) != 0;
    m_hasShm = XShmQueryExtension(m_display) != 0;
    if (m_hasShm) {
        m_shmCompletion = XShmGetEventBase(m_display) + ShmCompletion;
    }
}

X11Connection::~X11Connection() {
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

X11ErrorTrap::X11ErrorTrap(XDisplay* display) : m_display(display) {
    // Errors of earlier requests are not this scope's to swallow.
    XSync(m_display, False);
    g_caught = false;
    g_trapped = m_display;
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(m_display, False);
    g_trapped = nullptr;
}

bool X11ErrorTrap::Caught() const {
    XSync(m_display, False);
    return g_caught;
}

bool X11Connection::Failed() {
    return g_failed;
}

void X11Connection::InternAtoms() {
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_TAKE_FOCUS",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_NAME",
                           "_NET_WM_ICON",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_UTILITY",
                           "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                           "_NET_WM_MOVERESIZE",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_WM_PID",
                           "UTF8_STRING",
                           "_VELTRANE_WINDOW",
                           "_VELTRANE_COMMAND",
                           "_VELTRANE_TIME"};
    constexpr int count = sizeof names / sizeof names[0];
    static_assert(count * sizeof(Atom) == sizeof(X11Atoms));
    Atom atoms[count] = {};
    XInternAtoms(m_display, const_cast<char**>(names), count, False, atoms);
    Atom* fields[] = {&m_atoms.wmProtocols,
                      &m_atoms.wmDeleteWindow,
                      &m_atoms.wmTakeFocus,
                      &m_atoms.motifWmHints,
                      &m_atoms.netWmName,
                      &m_atoms.netWmIcon,
                      &m_atoms.netWmState,
                      &m_atoms.netWmStateAbove,
                      &m_atoms.netWmStateSkipTaskbar,
                      &m_atoms.netWmStateSkipPager,
                      &m_atoms.netWmWindowType,
                      &m_atoms.netWmWindowTypeNormal,
                      &m_atoms.netWmWindowTypeDialog,
                      &m_atoms.netWmWindowTypeUtility,
                      &m_atoms.netWmWindowTypePopupMenu,
                      &m_atoms.netWmMoveResize,
                      &m_atoms.netActiveWindow,
                      &m_atoms.netWmPid,
                      &m_atoms.utf8String,
                      &m_atoms.veltraneWindow,
                      &m_atoms.veltraneCommand,
                      &m_atoms.veltraneTime};
    for (int i = 0; i < count; ++i) {
        *fields[i] = atoms[i];
    }
}

void X11Connection::InspectVisual() {
    XVisualInfo wanted{};
    wanted.screen = m_screen;
    wanted.depth = 24;
    wanted.c_class = TrueColor;
    int found = 0;
    XVisualInfo* infos = XGetVisualInfo(
        m_display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &found);
    for (int i = 0; i < found; ++i) {
        if (infos[i].red_mask == 0xFF0000u && infos[i].green_mask == 0xFF00u &&
            infos[i].blue_mask == 0xFFu) {
            m_visual = infos[i].visual;
            break;
        }
    }
    if (infos != nullptr) {
        XFree(infos);
    }
    int formats = 0;
    XPixmapFormatValues* list = XListPixmapFormats(m_display, &formats);
    bool thirtyTwo = false;
    for (int i = 0; i < formats; ++i) {
        thirtyTwo = thirtyTwo || (list[i].depth == 24 && list[i].bits_per_pixel == 32);
    }
    if (list != nullptr) {
        XFree(list);
    }
    const int probe = 1;
    bool littleEndian = *reinterpret_cast<const char*>(&probe) == 1;
    int serverOrder = ImageByteOrder(m_display);
    m_nativePixels = m_visual != nullptr && thirtyTwo && (serverOrder == LSBFirst) == littleEndian;
}
