/*
 * Holds the bytes of one GIF frame in a global memory block, together with the frame's position,
 * size, delay and disposal. The block has one owner at a time: it is freed by the cut, moved to
 * another cut, or handed out by ReleaseBlob.
 */
#include "widgets/gif_frame_cut.h"

#include "platform/base/global_memory.h"

#include <utility>

GifFrameCut::GifFrameCut(HGLOBAL blob, DWORD blobLength) : m_blob(blob), m_blobLength(blobLength) {}

GifFrameCut::~GifFrameCut() {
    if (m_blob != nullptr) {
        GlobalFree(m_blob);
    }
}

// The source is left with a null blob, so its destructor frees nothing; its numbers are merely
// copied.
GifFrameCut::GifFrameCut(GifFrameCut&& other) noexcept
    : width(other.width), height(other.height), left(other.left), top(other.top),
      delay(other.delay), disposal(other.disposal), m_blob(std::exchange(other.m_blob, nullptr)),
      m_blobLength(std::exchange(other.m_blobLength, 0)) {}

GifFrameCut& GifFrameCut::operator=(GifFrameCut&& other) noexcept {
    // Without this test, a self-move would free the blob and then keep its dangling handle.
    if (this != &other) {
        if (m_blob != nullptr) {
            GlobalFree(m_blob);
        }
        m_blob = std::exchange(other.m_blob, nullptr);
        m_blobLength = std::exchange(other.m_blobLength, 0);
        width = other.width;
        height = other.height;
        left = other.left;
        top = other.top;
        delay = other.delay;
        disposal = other.disposal;
    }
    return *this;
}

const BYTE* GifFrameCut::Bytes() const {
    // A fixed block's handle is its address, so no lock is held across the cut's life.
    return static_cast<const BYTE*>(m_blob);
}

// From here on the caller must free the blob. The numbers stay, so FillFrame still works
// afterwards.
HGLOBAL GifFrameCut::ReleaseBlob() {
    m_blobLength = 0;
    return std::exchange(m_blob, nullptr);
}

void GifFrameCut::FillFrame(GifFrame& frame) const {
    frame.width = static_cast<LONG>(width);
    frame.height = static_cast<LONG>(height);
    frame.left = static_cast<LONG>(left);
    frame.top = static_cast<LONG>(top);
    frame.delay = delay;
    frame.disposal = disposal;
}
