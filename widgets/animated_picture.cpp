#include "widgets/animated_picture.h"

#include "platform/base/events.h"
#include "platform/base/handles.h"
#include "platform/base/threads.h"
#include "platform/gdi/sys_colors.h"
#include "platform/picture/picture.h"
#include "widgets/frame_delay.h"

BEGIN_MESSAGE_MAP(CAnimatedPicture, CStatic)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Draws the whole picture, upright, onto the rectangle (x, y, cx, cy).
bool RenderUpright(IPicture& picture, HDC dc, int x, int y, int cx, int cy) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture.get_Width(&width);
    picture.get_Height(&height);
    return SUCCEEDED(picture.Render(dc, x, y, cx, cy, 0, height, width, -height, nullptr));
}

} // namespace

CAnimatedPicture::CAnimatedPicture() {
    m_wake = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CAnimatedPicture::~CAnimatedPicture() {
    Clear();
    if (m_worker != nullptr) {
        // A worker that would not end still draws with this object's pictures and surface;
        // freeing them under it would be worse than waiting for it.
        WaitForSingleObject(m_worker, INFINITE);
        Clear();
    }
    if (m_wake != nullptr) {
        CloseHandle(m_wake);
    }
}

BOOL CAnimatedPicture::IsAnimated() const {
    return m_gif && m_frames.size() > 1 ? TRUE : FALSE;
}

BOOL CAnimatedPicture::Start() {
    if (!m_ready) {
        return FALSE;
    }
    if (IsAnimated()) {
        // One worker per control: a second Start while one runs leaves it alone.
        if (m_worker != nullptr && !ReapWorker()) {
            return FALSE;
        }
        m_target.store(m_hWnd);
        m_workersRunning.fetch_add(1);
        HANDLE worker = reinterpret_cast<HANDLE>(
            _beginthreadex(nullptr, 0, AnimationThread, this, CREATE_SUSPENDED, nullptr));
        if (worker == nullptr) {
            m_workersRunning.fetch_sub(1);
            return FALSE;
        }
        m_worker = worker;
        ResumeThread(m_worker);
        // A frame drawn before a stop may still wait for its paint, which the worker waits for.
        InvalidateRect(nullptr, FALSE);
        return FALSE;
    }
    if (m_still == nullptr || !RenderUpright(*m_still, m_surface.Dc(), 0, 0, m_width, m_height)) {
        return FALSE;
    }
    InvalidateRect(nullptr, FALSE);
    return TRUE;
}

void CAnimatedPicture::StopAnimation() {
    m_exit.store(true);
    SetEvent(m_wake);
    if (m_worker != nullptr && !ReapWorker()) {
        if (WaitForSingleObject(m_worker, m_stopWaitMs) != WAIT_OBJECT_0) {
            // Still inside a render: it stays told to end and keeps what it draws with.
            return;
        }
        ReapWorker();
    }
    ResetEvent(m_wake);
    m_exit.store(false);
}

bool CAnimatedPicture::ReapWorker() {
    if (WaitForSingleObject(m_worker, 0) != WAIT_OBJECT_0) {
        return false;
    }
    CloseHandle(m_worker);
    m_worker = nullptr;
    ResetEvent(m_wake);
    m_exit.store(false);
    return true;
}

void CAnimatedPicture::Clear() {
    StopAnimation();
    if (m_worker != nullptr) {
        return;
    }
    ReleasePictures();
    m_surface.Release();
    m_saved.Release();
    m_ready = false;
    m_paintPending.store(false);
    m_gif = false;
    m_current.store(0);
    m_background = 0xFFFFFF;
}

void CAnimatedPicture::ReleasePictures() {
    if (m_still != nullptr) {
        m_still->Release();
        m_still = nullptr;
    }
    for (GifFrame& frame : m_frames) {
        if (frame.picture != nullptr) {
            frame.picture->Release();
        }
    }
    m_frames.clear();
}

unsigned CAnimatedPicture::AnimationThread(void* argument) {
    auto* self = static_cast<CAnimatedPicture*>(argument);
    self->Animate();
    self->m_workersRunning.fetch_sub(1);
    return 0;
}

void CAnimatedPicture::Animate() {
    DisposeCurrentFrame();
    while (!m_exit.load()) {
        const GifFrame& frame = m_frames[static_cast<std::size_t>(m_current.load())];
        if (frame.picture != nullptr) {
            if (!AwaitPaint()) {
                break;
            }
            HWND target = m_target.load();
            if (DrawCurrentFrame() && target != nullptr) {
                m_paintPending.store(true);
                ::InvalidateRect(target, nullptr, FALSE);
            }
            // A paint's late wake-up must not cut this frame short. Resetting is safe because
            // the flag is looked at afterwards: a stop sets it before it signals.
            ResetEvent(m_wake);
            if (m_exit.load()) {
                break;
            }
            WaitForSingleObject(m_wake, FrameWaitMilliseconds(frame.delay));
            if (m_exit.load()) {
                break;
            }
            DisposeCurrentFrame();
        }
        AdvanceFrame();
    }
}

bool CAnimatedPicture::AwaitPaint() {
    // A window that is hidden or minimised is not painted. Drawing frames nobody sees would
    // cost more than the sweep the program exists for, so the worker sleeps until the last
    // frame it drew has reached the screen; the paint that comes when the window is shown
    // again wakes it. OnPaint clears the pending mark before it looks whether to wake the
    // worker, and the worker says it waits before it looks at the mark, so one of the two
    // always sees the other.
    m_awaitingPaint.store(true);
    while (m_paintPending.load() && !m_exit.load()) {
        WaitForSingleObject(m_wake, INFINITE);
        ResetEvent(m_wake);
    }
    m_awaitingPaint.store(false);
    return !m_exit.load();
}

bool CAnimatedPicture::DrawCurrentFrame() {
    const GifFrame& frame = m_frames[static_cast<std::size_t>(m_current.load())];
    if (frame.picture == nullptr) {
        return false;
    }
    if (frame.disposal == 3 && m_saved.Create(m_surface.Dc(), frame.width, frame.height)) {
        BitBlt(m_saved.Dc(), 0, 0, frame.width, frame.height, m_surface.Dc(), frame.left, frame.top,
               SRCCOPY);
    }
    return RenderUpright(*frame.picture, m_surface.Dc(), frame.left, frame.top, frame.width,
                         frame.height);
}

void CAnimatedPicture::DisposeCurrentFrame() {
    const GifFrame& frame = m_frames[static_cast<std::size_t>(m_current.load())];
    if (frame.disposal == 2) {
        FillSurface(
            RECT{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height});
    } else if (frame.disposal == 3 && m_saved.Exists()) {
        BitBlt(m_surface.Dc(), frame.left, frame.top, frame.width, frame.height, m_saved.Dc(), 0, 0,
               SRCCOPY);
        m_saved.Release();
    }
}

void CAnimatedPicture::AdvanceFrame() {
    int next = m_current.load() + 1;
    if (next >= static_cast<int>(m_frames.size())) {
        next = 0;
        FillSurface(RECT{0, 0, m_width, m_height});
    }
    m_current.store(next);
}

void CAnimatedPicture::FillSurface(const RECT& rect) {
    HBRUSH brush = CreateSolidBrush(m_background);
    if (brush == nullptr) {
        return;
    }
    FillRect(m_surface.Dc(), &rect, brush);
    DeleteObject(brush);
}

void CAnimatedPicture::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    // Without a surface there is nothing to copy and the copy fails: the area stays blank.
    BitBlt(dc, 0, 0, m_width, m_height, m_surface.Dc(), 0, 0, SRCCOPY);
    ::EndPaint(m_hWnd, &paint);
    m_paintPending.store(false);
    if (m_awaitingPaint.load()) {
        SetEvent(m_wake);
    }
}

void CAnimatedPicture::OnDestroy() {
    StopAnimation();
    CStatic::OnDestroy();
}
