/*
 * Takes arbitrary bytes along the whole path from memory block to stream to picture to drawn
 * pixels, and describes in words what broke. Ownership moves along that path: the stream takes the
 * block, it is released right after the load, and the picture's one reference is dropped after
 * drawing. Bytes that are refused count as a pass as long as no picture comes out.
 */
#include "tests/platform/picture/loader_fuzz/picture_loader_check.h"

#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/picture/global_memory_stream.h"
#include "platform/picture/ole_load_picture.h"

#include <cstring>

namespace {

std::string DrawEveryWay(IPicture& picture) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    if (picture.get_Width(&width) != S_OK || picture.get_Height(&height) != S_OK || width <= 0 ||
        height <= 0) {
        return "a loaded picture has no size";
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::string broken;
    // Picture coordinates run upwards, so starting at the full height with a negative extent draws
    // upright. The second call mirrors both axes and reaches past the 16 x 16 surface on the left
    // and at the bottom, which exercises clipping.
    if (FAILED(picture.Render(dc, 0, 0, 16, 16, 0, height, width, -height, nullptr)) ||
        FAILED(picture.Render(dc, -3, 2, 5, 40, width, 0, -width, height, nullptr))) {
        broken = "rendering a loaded picture failed";
    }
    // A part of a tiny picture may round to no pixel at all, which is refused.
    const HRESULT part =
        picture.Render(dc, 1, 1, 7, 3, width / 3, height / 2, width, -height, nullptr);
    if (part != S_OK && part != E_INVALIDARG) {
        broken = "rendering part of a loaded picture failed";
    }
    // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return broken;
}

} // namespace

std::string CheckPictureLoader(const std::uint8_t* data, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (block == nullptr) {
        // Running out of memory says nothing about the loader, so it counts as a pass.
        return {};
    }
    // With no bytes, data may be null, which memcpy does not permit even for size 0.
    if (size != 0) {
        std::memcpy(block, data, size);
    }
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK) {
        // The failed call did not take the block, so it is still ours to free.
        GlobalFree(block);
        return "no stream over a fresh block";
    }
    IPicture* picture = nullptr;
    const HRESULT result = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                          reinterpret_cast<LPVOID*>(&picture));
    stream->Release();
    if (FAILED(result)) {
        return picture == nullptr ? std::string{} : "a failed load handed out a picture";
    }
    if (picture == nullptr) {
        return "a successful load handed out no picture";
    }
    std::string broken = DrawEveryWay(*picture);
    if (picture->Release() != 0) {
        broken += " the loader kept a reference";
    }
    return broken;
}
