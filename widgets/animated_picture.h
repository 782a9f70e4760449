#pragma once

#include "platform/afx/controls.h"
#include "widgets/gif_frame.h"
#include "widgets/memory_surface.h"

#include <atomic>
#include <vector>

// A static control that shows a picture loaded from a resource or from memory. A picture the
// picture loader reads is shown still; a GIF of two or more frames plays, looping for ever, on
// a worker thread that draws each frame into an off-screen surface with its delay and its
// disposal and asks for a repaint. Painting copies the surface, nothing more.
//
// States:
//   empty    after construction or Clear
//   loaded   a load returned TRUE: the surface is ready and holds the menu colour
//   showing  Start drew the still picture, or the worker runs
//   stopped  StopAnimation (also on WM_DESTROY): no worker; the surface keeps its picture, and
//            Start goes on from the frame it stopped at
//
// While the window is not painted (hidden, minimised) the worker draws nothing and sleeps
// until a paint shows the frame it drew last; the animation goes on from there.
//
// Threads: loading, Start, StopAnimation, Clear and painting belong to the UI thread. The
// worker draws into the surface through the drawing layer, whose lock keeps a paint from
// reading a half-written pixel run; a paint may still show a frame half drawn, which the next
// repaint mends. The frames, the pictures and the surface change only while no worker runs.
// Should a worker not end within StopAnimation's wait (only a hung render could do that), it
// stays told to end and keeps everything it uses: Clear and the loads leave the control as it
// is, Start refuses to run a second worker, and the destructor waits for it.
class CGifStreamReader;

class CAnimatedPicture : public CStatic {
public:
    // How long StopAnimation waits for the worker to end.
    static constexpr DWORD kStopWaitMs = 5000;

    CAnimatedPicture();
    ~CAnimatedPicture() override;

    // name and type as FindResourceA takes them, in the program's resource module.
    BOOL LoadFromResource(LPCSTR name, LPCSTR type);
    // block: a global memory block holding `size` bytes of a picture; it stays the caller's.
    BOOL LoadFromMemory(HGLOBAL block, DWORD size);
    // Sizes the window to cx x cy, keeping its top-left corner, and makes the surface.
    BOOL PrepareSurface(int cx, int cy);

    // TRUE when a still picture was drawn; an animation starts its worker and gives FALSE.
    BOOL Start();
    void StopAnimation();
    void Clear();
    BOOL IsAnimated() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    BOOL IsReady() const { return m_ready ? TRUE : FALSE; }
    bool HasStillPicture() const { return m_still != nullptr; }
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    const GifFrame& Frame(int index) const { return m_frames[static_cast<std::size_t>(index)]; }
    int CurrentFrame() const { return m_current.load(); }
    COLORREF BackgroundColor() const { return m_background; }
    // The off-screen surface, or null before a load has prepared it.
    HDC SurfaceDC() const { return m_surface.Dc(); }
    // Workers started and not yet ended: never more than one.
    int WorkersRunning() const { return m_workersRunning.load(); }
    // The worker sleeps until the frame it drew last has been painted.
    bool IsWaitingForPaint() const { return m_awaitingPaint.load(); }

protected:
    // The worker's steps, one frame at a time. Between them the worker waits out the frame.
    // Draws the current frame (keeping what it covers when its disposal asks for that) and
    // tells whether the picture rendered. Virtual so that a test can hold a render up.
    virtual bool DrawCurrentFrame();
    // Disposal 2 clears the frame's rectangle to the background, 3 puts back what it covered;
    // the others leave the frame standing.
    void DisposeCurrentFrame();
    // On to the next frame; past the last one the surface is cleared and the first comes again.
    void AdvanceFrame();

    void OnPaint() override;
    void OnDestroy() override;

    // How long StopAnimation waits for the worker.
    DWORD m_stopWaitMs = kStopWaitMs;

    DECLARE_MESSAGE_MAP()

private:
    static unsigned AnimationThread(void* argument);
    void Animate();
    // Waits until the frame drawn last has been painted; false when told to end meanwhile.
    bool AwaitPaint();
    void FillSurface(const RECT& rect);
    // Forgets a worker that has ended; false while it still runs.
    bool ReapWorker();
    BOOL LoadGif(CGifStreamReader& reader, HGLOBAL block, DWORD size);
    // Decodes a picture from the bytes of `block` through a stream that leaves it alone.
    IPicture* DecodeStill(HGLOBAL block, DWORD size);
    BOOL PrepareStill(HGLOBAL block, DWORD size);
    void ReleasePictures();

    int m_width = 0;
    int m_height = 0;
    COLORREF m_background = 0xFFFFFF;
    std::atomic<int> m_current{0};
    bool m_gif = false;
    std::atomic<bool> m_exit{false};
    bool m_ready = false;
    CMemorySurface m_surface;
    // Only while a frame with disposal 3 is on show: what that frame covers.
    CMemorySurface m_saved;
    HANDLE m_worker = nullptr;
    std::atomic<int> m_workersRunning{0};
    // A frame was drawn and its repaint asked for, and no paint has come since.
    std::atomic<bool> m_paintPending{false};
    // The worker waits for that paint; OnPaint then wakes it.
    std::atomic<bool> m_awaitingPaint{false};
    // The window the worker asks to repaint; the worker never reads the CWnd's own fields.
    std::atomic<HWND> m_target{nullptr};
    HANDLE m_wake = nullptr;
    IPicture* m_still = nullptr;
    std::vector<GifFrame> m_frames;
};
