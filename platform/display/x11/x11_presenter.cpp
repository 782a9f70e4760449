#include "platform/display/x11/x11_presenter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

RECT ClipTo(const RECT& rect, int width, int height) {
    return RECT{std::max(rect.left, LONG{0}), std::max(rect.top, LONG{0}),
                std::min(rect.right, static_cast<LONG>(width)),
                std::min(rect.bottom, static_cast<LONG>(height))};
}

// Probing MIT-SHM may fail on a remote server; that failure is expected and not fatal.
std::atomic<bool> g_attachFailed{false};
int NoteAttachFailure(XDisplay*, XErrorEvent*) {
    g_attachFailed = true;
    return 0;
}

} // namespace

X11Presenter::~X11Presenter() {
    ReleaseShared();
}

void X11Presenter::ReleaseShared() {
    if (m_shared == nullptr) {
        return;
    }
    XShmDetach(m_x.Get(), &m_segment);
    XSync(m_x.Get(), False);
    m_shared->data = nullptr;
    XDestroyImage(m_shared);
    shmdt(m_segment.shmaddr);
    m_shared = nullptr;
    m_segment = XShmSegmentInfo{};
}

bool X11Presenter::EnsureShared(int width, int height) {
    if (m_sharedFailed || !m_x.HasSharedMemory() || !m_x.NativePixels()) {
        return false;
    }
    if (m_shared != nullptr && m_shared->width == width && m_shared->height == height) {
        return true;
    }
    ReleaseShared();
    XImage* image =
        XShmCreateImage(m_x.Get(), m_x.TrueColorVisual(), 24, ZPixmap, nullptr, &m_segment,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) {
        m_sharedFailed = true;
        return false;
    }
    m_segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (m_segment.shmid < 0) {
        XDestroyImage(image);
        m_sharedFailed = true;
        return false;
    }
    m_segment.shmaddr = image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
    m_segment.readOnly = False;
    // Sync under a private handler: a server on another machine refuses the attach.
    g_attachFailed = false;
    XSync(m_x.Get(), False);
    auto previous = XSetErrorHandler(NoteAttachFailure);
    XShmAttach(m_x.Get(), &m_segment);
    XSync(m_x.Get(), False);
    XSetErrorHandler(previous);
    // Marked for removal now, so that the segment goes when both sides detach or die.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (g_attachFailed) {
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(m_segment.shmaddr);
        m_segment = XShmSegmentInfo{};
        m_sharedFailed = true;
        return false;
    }
    m_shared = image;
    return true;
}

void X11Presenter::PutPlain(Window window, GC gc, const Surface& pixels, const RECT& area) {
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    XImage* image =
        XCreateImage(m_x.Get(), m_x.TrueColorVisual(), 24, ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr) {
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(image->bytes_per_line) * height);
    image->data = buffer.data();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.Row(area.top + y) + area.left;
        if (m_x.NativePixels()) {
            std::memcpy(image->data + static_cast<size_t>(y) * image->bytes_per_line, row,
                        static_cast<size_t>(width) * 4);
            continue;
        }
        for (int col = 0; col < width; ++col) {
            XPutPixel(image, col, y, row[col] & 0xFFFFFFu);
        }
    }
    XPutImage(m_x.Get(), window, gc, image, 0, 0, area.left, area.top, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;
    XDestroyImage(image);
}

void X11Presenter::Present(Window window, GC gc, const Surface& pixels,
                           const std::vector<RECT>& damage) {
    bool shared = EnsureShared(pixels.Width(), pixels.Height());
    for (const RECT& rect : damage) {
        RECT area = ClipTo(rect, pixels.Width(), pixels.Height());
        if (area.right <= area.left || area.bottom <= area.top) {
            continue;
        }
        if (!shared) {
            PutPlain(window, gc, pixels, area);
            continue;
        }
        for (int y = area.top; y < area.bottom; ++y) {
            std::memcpy(m_shared->data + static_cast<size_t>(y) * m_shared->bytes_per_line +
                            static_cast<size_t>(area.left) * 4,
                        pixels.Row(y) + area.left, static_cast<size_t>(area.right - area.left) * 4);
        }
        XShmPutImage(m_x.Get(), window, gc, m_shared, area.left, area.top, area.left, area.top,
                     static_cast<unsigned>(area.right - area.left),
                     static_cast<unsigned>(area.bottom - area.top), False);
    }
    // The segment is reused next time: the server must have read it first.
    if (shared) {
        XSync(m_x.Get(), False);
    } else {
        XFlush(m_x.Get());
    }
}
