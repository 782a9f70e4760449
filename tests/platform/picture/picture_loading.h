#pragma once

// Loading pictures the way the animated banner does: bytes in a fixed global memory block,
// a stream that takes the block over, OleLoadPicture, the stream released.

#include "platform/base/global_memory.h"
#include "platform/picture/global_memory_stream.h"
#include "platform/picture/ole_load_picture.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct ReleaseInterface {
    void operator()(IUnknown* object) const { object->Release(); }
};
using PicturePtr = std::unique_ptr<IPicture, ReleaseInterface>;
using StreamPtr = std::unique_ptr<IStream, ReleaseInterface>;

inline HGLOBAL BlockWith(const std::vector<std::uint8_t>& bytes, UINT flags = GMEM_FIXED) {
    HGLOBAL block = GlobalAlloc(flags, bytes.size());
    if (block != nullptr && !bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// The result of OleLoadPicture over an owning stream on a copy of the bytes.
inline HRESULT LoadPicture(const std::vector<std::uint8_t>& bytes, PicturePtr& picture) {
    picture.reset();
    IStream* stream = nullptr;
    HRESULT result = CreateStreamOnHGlobal(BlockWith(bytes), TRUE, &stream);
    if (FAILED(result)) {
        return result;
    }
    IPicture* loaded = nullptr;
    result = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                            reinterpret_cast<LPVOID*>(&loaded));
    stream->Release();
    picture.reset(loaded);
    return result;
}

inline PicturePtr LoadPicture(const std::vector<std::uint8_t>& bytes) {
    PicturePtr picture;
    LoadPicture(bytes, picture);
    return picture;
}

// Renders the whole picture upright, as the banner draws its frames.
inline HRESULT RenderUpright(IPicture& picture, HDC dc, int x, int y, int cx, int cy) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture.get_Width(&width);
    picture.get_Height(&height);
    return picture.Render(dc, x, y, cx, cy, 0, height, width, -height, nullptr);
}
