#pragma once

#include "platform/base/win_types.h"
#include "widgets/gif_frame.h"

// One graphic block of a GIF cut out as a standalone GIF, with the frame's numbers. The bytes
// are the input's header, logical screen descriptor and global colour table, the graphic block
// (control extension, anything between it and the image, the image), then a trailer:
// 14 + G + S bytes for a colour table of G bytes and a block span of S bytes.
//
// The bytes live in a fixed global memory block so that a picture loader can take the block
// over through ReleaseBlob; until then the cut frees it.
class GifFrameCut {
public:
    // Delay of a frame that has no graphic control extension.
    static constexpr DWORD kNoDelay = 0xFFFFFFFF;

    GifFrameCut() = default;
    GifFrameCut(HGLOBAL blob, DWORD blobLength);
    ~GifFrameCut();
    GifFrameCut(GifFrameCut&& other) noexcept;
    GifFrameCut& operator=(GifFrameCut&& other) noexcept;
    GifFrameCut(const GifFrameCut&) = delete;
    GifFrameCut& operator=(const GifFrameCut&) = delete;

    HGLOBAL Blob() const { return m_blob; }
    DWORD BlobLength() const { return m_blobLength; }
    // The standalone GIF, or null once the blob has been released.
    const BYTE* Bytes() const;
    // Hands the block to the caller, who frees it (or has its loader free it) with GlobalFree.
    HGLOBAL ReleaseBlob();

    // Copies the six numbers into a frame record, leaving its picture alone.
    void FillFrame(GifFrame& frame) const;

    DWORD width = 0;
    DWORD height = 0;
    DWORD left = 0;
    DWORD top = 0;
    DWORD delay = kNoDelay;
    DWORD disposal = 0;

private:
    HGLOBAL m_blob = nullptr;
    DWORD m_blobLength = 0;
};
