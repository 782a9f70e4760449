/*
 * Loads a picture into the control and readies its window and surface. A resource is copied into a
 * global block and then takes the same path as a picture from memory: the old content is cleared
 * and the bytes are tried as a GIF. Several graphic blocks become a frame list, while a single
 * block or another format becomes the still picture. Success always passes through PrepareSurface,
 * the one place here that sets m_ready, so after a failed load Start refuses to run, and the next
 * Clear frees whatever was decoded.
 */
#include "platform/afx/afx_resource_handle.h"
#include "platform/base/global_memory.h"
#include "platform/base/mul_div.h"
#include "platform/base/resource.h"
#include "platform/gdi/sys_colors.h"
#include "platform/picture/global_memory_stream.h"
#include "platform/picture/ole_load_picture.h"
#include "widgets/animated_picture.h"
#include "widgets/gif_stream_reader.h"

#include <cstring>

namespace {

// Releases a stream when the decoding is over, whatever its result.
struct StreamHolder {
    IStream* stream = nullptr;
    ~StreamHolder() {
        if (stream != nullptr) {
            stream->Release();
        }
    }
};

// The returned picture carries one reference, which the caller must release or store.
IPicture* Decode(IStream* stream, DWORD size) {
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                              reinterpret_cast<LPVOID*>(&picture)))) {
        return nullptr;
    }
    return picture;
}

// Keeps a global memory block locked for as long as the bytes are read.
class BlockLock {
public:
    explicit BlockLock(HGLOBAL block)
        : m_block(block), m_bytes(static_cast<const BYTE*>(GlobalLock(block))) {}
    ~BlockLock() { Unlock(); }
    // A copy would unlock the same block a second time.
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    const BYTE* Bytes() const { return m_bytes; }
    // Clearing m_bytes makes a second call do nothing, so a caller can unlock early and the
    // destructor adds no further unlock.
    void Unlock() {
        if (m_bytes != nullptr) {
            GlobalUnlock(m_block);
            m_bytes = nullptr;
        }
    }

private:
    HGLOBAL m_block;
    const BYTE* m_bytes;
};

} // namespace

// The bytes are copied because LoadFromMemory needs a real global block to lock, measure and open
// as a stream. The copy is freed here whatever the result. A failure before LoadFromMemory leaves
// the current picture in place.
BOOL CAnimatedPicture::LoadFromResource(LPCSTR name, LPCSTR type) {
    HMODULE module = AfxGetResourceHandle();
    HRSRC resource = FindResourceA(module, name, type);
    if (resource == nullptr) {
        return FALSE;
    }
    HGLOBAL data = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    if (data == nullptr || size == 0) {
        return FALSE;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr) {
        return FALSE;
    }
    void* into = GlobalLock(block);
    const void* from = LockResource(data);
    if (into == nullptr || from == nullptr) {
        if (into != nullptr) {
            GlobalUnlock(block);
        }
        GlobalFree(block);
        return FALSE;
    }
    std::memcpy(into, from, size);
    GlobalUnlock(block);
    const BOOL loaded = LoadFromMemory(block, size);
    GlobalFree(block);
    return loaded;
}

BOOL CAnimatedPicture::LoadFromMemory(HGLOBAL block, DWORD size) {
    Clear();
    if (m_worker != nullptr) {
        // A worker that would not stop still uses what a load would replace.
        return FALSE;
    }
    BlockLock lock(block);
    // The old picture is already gone at this point, even if the block is refused. GlobalSize may
    // report more than was asked for, so only a size beyond it is an error.
    if (lock.Bytes() == nullptr || size == 0 || size > GlobalSize(block)) {
        return FALSE;
    }
    CGifStreamReader reader;
    if (reader.Attach(lock.Bytes(), size)) {
        // Set for a GIF with a single block too; IsAnimated therefore also checks the number of
        // frames.
        m_gif = true;
        const BOOL loaded = LoadGif(reader, block, size);
        // The reader works on the locked bytes, so it is detached before lock goes out of scope.
        reader.Detach();
        return loaded;
    }
    // Only the GIF reader needed the raw bytes; the still picture is decoded through a stream made
    // from the handle.
    lock.Unlock();
    return PrepareStill(block, size);
}

BOOL CAnimatedPicture::LoadGif(CGifStreamReader& reader, HGLOBAL block, DWORD size) {
    const int width = static_cast<int>(reader.ScreenWidth());
    const int height = static_cast<int>(reader.ScreenHeight());
    const int blocks = reader.CountGraphicBlocks();
    if (blocks == 0) {
        return FALSE;
    }
    if (blocks == 1) {
        // One picture: decoded whole, shown still at the logical screen's size.
        m_still = DecodeStill(block, size);
        return m_still != nullptr && width > 0 && height > 0 ? PrepareSurface(width, height)
                                                             : FALSE;
    }
    reader.Rewind();
    while (std::optional<GifFrameCut> cut = reader.TakeGraphicBlock()) {
        // The length has to be read first, because ReleaseBlob sets it to zero.
        const DWORD length = cut->BlobLength();
        HGLOBAL blob = cut->ReleaseBlob();
        StreamHolder owner;
        // With TRUE the stream owns the blob and frees it on its last release, when owner leaves
        // scope. If no stream was made, nobody owns the blob, so it is freed by hand.
        if (FAILED(CreateStreamOnHGlobal(blob, TRUE, &owner.stream))) {
            GlobalFree(blob);
            continue;
        }
        IPicture* picture = Decode(owner.stream, length);
        if (picture == nullptr) {
            continue; // the frame is dropped; the others play
        }
        GifFrame frame;
        cut->FillFrame(frame);
        // The reference from Decode passes to the frame list; ReleasePictures gives it back.
        frame.picture = picture;
        m_frames.push_back(frame);
    }
    return !m_frames.empty() && width > 0 && height > 0 ? PrepareSurface(width, height) : FALSE;
}

IPicture* CAnimatedPicture::DecodeStill(HGLOBAL block, DWORD size) {
    StreamHolder view;
    if (FAILED(CreateStreamOnHGlobal(block, FALSE, &view.stream))) {
        return nullptr;
    }
    return Decode(view.stream, size);
}

BOOL CAnimatedPicture::PrepareStill(HGLOBAL block, DWORD size) {
    m_still = DecodeStill(block, size);
    if (m_still == nullptr) {
        return FALSE;
    }
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    m_still->get_Width(&himetricWidth);
    m_still->get_Height(&himetricHeight);
    HDC screen = ::GetDC(m_hWnd);
    if (screen == nullptr) {
        return FALSE;
    }
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch. At 96 dots per inch a width
    // of 5080 gives 5080 * 96 / 2540 = 192 pixels. Each axis uses its own resolution.
    const int width = MulDiv(himetricWidth, GetDeviceCaps(screen, LOGPIXELSX), 2540);
    const int height = MulDiv(himetricHeight, GetDeviceCaps(screen, LOGPIXELSY), 2540);
    ::ReleaseDC(m_hWnd, screen);
    return width > 0 && height > 0 ? PrepareSurface(width, height) : FALSE;
}

// The window is resized first, so a failure further on leaves it at the new size. The stored width
// and height change only once the surface exists.
BOOL CAnimatedPicture::PrepareSurface(int cx, int cy) {
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    HDC window = ::GetDC(m_hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool made = m_surface.Create(window, cx, cy);
    ::ReleaseDC(m_hWnd, window);
    if (!made) {
        return FALSE;
    }
    m_width = cx;
    m_height = cy;
    // Disposal and the restart of the loop fill with this colour, not with the menu colour used
    // just below.
    m_background = GetSysColor(COLOR_BTNFACE);
    // The menu colour, as a system-colour brush (index + 1), shows until the first frame.
    RECT all{0, 0, cx, cy};
    FillRect(m_surface.Dc(), &all, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_MENU + 1)));
    m_ready = true;
    return TRUE;
}
