/*
 * Turns the bytes at a stream's current position into a new reference-counted picture. The
 * arguments are checked before the stream is touched; then the bytes are read into memory with one
 * call, decoded and copied into the picture object.
 */
#include "platform/picture/ole_load_picture.h"

#include "platform/picture/picture_formats.h"
#include "platform/picture/still_picture.h"

#include <new>
#include <vector>

namespace {

// The bytes from the stream's position: size of them, or all that is left.
HRESULT ReadPictureBytes(IStream& stream, LONG size, std::vector<std::uint8_t>& bytes) {
    std::uint64_t total = 0;
    std::uint64_t position = 0;
    HRESULT result = stream.GetSize(&total);
    if (SUCCEEDED(result)) {
        result = stream.Seek(0, STREAM_SEEK_CUR, &position);
    }
    if (FAILED(result)) {
        return result;
    }
    // The position may lie past the end, where the unsigned subtraction would wrap: 10 - 12 must
    // count as 0 bytes left.
    const std::uint64_t left = position < total ? total - position : 0;
    const std::uint64_t wanted =
        size == 0 ? left : std::min<std::uint64_t>(static_cast<std::uint64_t>(size), left);
    // Read takes a 32-bit count, so the cast below would cut a larger one.
    if (wanted > 0xFFFFFFFFu) {
        return CTL_E_INVALIDPICTURE;
    }
    try {
        bytes.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    ULONG read = 0;
    result = stream.Read(bytes.data(), static_cast<ULONG>(wanted), &read);
    if (FAILED(result)) {
        return result;
    }
    // A short read still succeeds, as S_FALSE, so the zero-filled tail is cut off before decoding.
    bytes.resize(read);
    return S_OK;
}

} // namespace

HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL, REFIID iid, LPVOID* object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (stream == nullptr) {
        return E_POINTER;
    }
    if (size < 0) {
        return E_INVALIDARG;
    }
    if (!(iid == IID_IPicture || iid == IID_IUnknown)) {
        return E_NOINTERFACE;
    }
    std::vector<std::uint8_t> bytes;
    const HRESULT read = ReadPictureBytes(*stream, size, bytes);
    if (FAILED(read)) {
        return read;
    }
    CStillPicture* picture = nullptr;
    try {
        const std::optional<PictureImage> image = DecodePicture(bytes);
        if (!image) {
            return CTL_E_INVALIDPICTURE;
        }
        picture = CStillPicture::Create(*image);
    } catch (const std::bad_alloc&) {
        // Create may throw or return null; both ways end in E_OUTOFMEMORY below.
        picture = nullptr;
    }
    if (picture == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The new picture's one reference goes to the caller through the interface it asked for.
    *object = static_cast<IPicture*>(picture);
    return S_OK;
}
