#include "platform/display/x11/x11_presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

RECT ClipTo(const RECT& rect, int width, int height) {
    return RECT{std::max(rect.left, LONG{0}), std::max(rect.top, LONG{0}),
                std::min(rect.right, static_cast<LONG>(width)),
                std::min(rect.bottom, static_cast<LONG>(height))};
}

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

struct CompletionMatch {
    int type;
    ShmSeg segment;
};

Bool IsCompletionOf(XDisplay*, XEvent* event, XPointer argument) {
    const auto* match = reinterpret_cast<const CompletionMatch*>(argument);
    return event->type == match->type &&
           reinterpret_cast<const XShmCompletionEvent*>(event)->shmseg == match->segment;
}

} // namespace

X11Presenter::~X11Presenter() {
    ReleaseImage();
}

// The server keeps its own attachment until it reads the detach, after every put before it,
// so the segment can be let go on this side at once.
void X11Presenter::ReleaseImage() {
    if (m_image == nullptr) {
        return;
    }
    if (m_shared) {
        XShmDetach(m_x.Get(), &m_segment);
        m_image->data = nullptr;
        XDestroyImage(m_image);
        shmdt(m_segment.shmaddr);
        m_segment = XShmSegmentInfo{};
    } else {
        XDestroyImage(m_image); // frees the pixels it was given
    }
    m_image = nullptr;
    m_shared = false;
    m_inFlight = 0;
}

bool X11Presenter::EnsureImage(int width, int height) {
    if (m_image != nullptr && m_image->width >= width && m_image->height >= height) {
        return true;
    }
    int grownWidth = std::max(width, m_image ? m_image->width : 0);
    int grownHeight = std::max(height, m_image ? m_image->height : 0);
    ReleaseImage();
    if (!m_sharedFailed && m_x.HasSharedMemory() && m_x.NativePixels() &&
        MakeShared(grownWidth, grownHeight)) {
        return true;
    }
    m_sharedFailed = true;
    return MakePlain(grownWidth, grownHeight);
}

bool X11Presenter::MakeShared(int width, int height) {
    XImage* image =
        XShmCreateImage(m_x.Get(), m_x.TrueColorVisual(), 24, ZPixmap, nullptr, &m_segment,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) {
        return false;
    }
    m_segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    void* address = m_segment.shmid < 0 ? nullptr : shmat(m_segment.shmid, nullptr, 0);
    if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
        if (m_segment.shmid >= 0) {
            shmctl(m_segment.shmid, IPC_RMID, nullptr);
        }
        XDestroyImage(image);
        m_segment = XShmSegmentInfo{};
        return false;
    }
    m_segment.shmaddr = image->data = static_cast<char*>(address);
    m_segment.readOnly = False;
    bool refused = false;
    {
        // A server on another machine refuses the attach; that is expected, not fatal.
        X11ErrorTrap trap(m_x.Get());
        XShmAttach(m_x.Get(), &m_segment);
        refused = trap.Caught();
    }
    // Marked for removal now, so that the segment goes when both sides detach or die.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (refused) {
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(m_segment.shmaddr);
        m_segment = XShmSegmentInfo{};
        return false;
    }
    m_image = image;
    m_shared = true;
    return true;
}

bool X11Presenter::MakePlain(int width, int height) {
    XImage* image =
        XCreateImage(m_x.Get(), m_x.TrueColorVisual(), 24, ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr) {
        return false;
    }
    image->data =
        static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line) * height, 1));
    if (image->data == nullptr) {
        XDestroyImage(image);
        return false;
    }
    m_image = image;
    m_shared = false;
    return true;
}

void X11Presenter::Completed(ShmSeg segment) {
    if (Owns(segment) && m_inFlight > 0) {
        --m_inFlight;
    }
}

// Takes this segment's completions out of the queue, leaving every other event for the event
// pump. Only when the server has not read the last put yet is there a round trip: once it is
// answered, every completion asked for before it is in the queue.
void X11Presenter::WaitUntilRead() {
    CompletionMatch match{m_x.ShmCompletionType(), m_segment.shmseg};
    auto takeArrived = [&] {
        XEvent event;
        while (m_inFlight > 0 && XCheckIfEvent(m_x.Get(), &event, IsCompletionOf,
                                               reinterpret_cast<XPointer>(&match))) {
            --m_inFlight;
        }
    };
    takeArrived();
    if (m_inFlight == 0 || X11Connection::Failed()) {
        return;
    }
    XSync(m_x.Get(), False);
    takeArrived();
    m_inFlight = 0;
}

void X11Presenter::CopyIn(const Surface& pixels, const RECT& area) {
    const size_t width = static_cast<size_t>(area.right - area.left);
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* row = pixels.Row(y) + area.left;
        if (m_x.NativePixels()) {
            std::memcpy(m_image->data + static_cast<size_t>(y) * m_image->bytes_per_line +
                            static_cast<size_t>(area.left) * 4,
                        row, width * 4);
            continue;
        }
        for (size_t col = 0; col < width; ++col) {
            XPutPixel(m_image, area.left + static_cast<int>(col), y, row[col] & 0xFFFFFFu);
        }
    }
}

// Only the last put of a present asks for its completion: the server reads requests in
// order, so when that one is read all before it are too.
void X11Presenter::Put(Window window, GC gc, const RECT& area, bool last) {
    auto width = static_cast<unsigned>(area.right - area.left);
    auto height = static_cast<unsigned>(area.bottom - area.top);
    if (!m_shared) {
        XPutImage(m_x.Get(), window, gc, m_image, area.left, area.top, area.left, area.top, width,
                  height);
        return;
    }
    XShmPutImage(m_x.Get(), window, gc, m_image, area.left, area.top, area.left, area.top, width,
                 height, last ? True : False);
    if (last) {
        ++m_inFlight;
    }
}

void X11Presenter::Present(Window window, GC gc, const Surface& pixels,
                           const std::vector<RECT>& damage) {
    std::vector<RECT> areas;
    for (const RECT& rect : damage) {
        RECT area = ClipTo(rect, pixels.Width(), pixels.Height());
        if (!IsEmpty(area)) {
            areas.push_back(area);
        }
    }
    if (areas.empty() || !EnsureImage(pixels.Width(), pixels.Height())) {
        return;
    }
    m_shownWidth = pixels.Width();
    m_shownHeight = pixels.Height();
    if (m_shared) {
        WaitUntilRead();
    }
    for (const RECT& area : areas) {
        CopyIn(pixels, area);
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        Put(window, gc, areas[i], i + 1 == areas.size());
    }
    XFlush(m_x.Get());
}

void X11Presenter::Repaint(Window window, GC gc, const RECT& area) {
    RECT clipped = ClipTo(area, m_shownWidth, m_shownHeight);
    if (m_image == nullptr || IsEmpty(clipped)) {
        return;
    }
    Put(window, gc, clipped, true);
    XFlush(m_x.Get());
}
