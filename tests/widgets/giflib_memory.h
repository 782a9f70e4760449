#pragma once

// Opens a GIF held in memory with giflib, as a second opinion on what the stream reader cuts.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gif_lib.h>
#include <memory>

namespace giflib_memory {

struct Source {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

inline int Read(GifFileType* gif, GifByteType* into, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t left = source->size - source->at;
    const std::size_t count = wanted < 0 ? 0 : std::min(left, static_cast<std::size_t>(wanted));
    std::memcpy(into, source->bytes + source->at, count);
    source->at += count;
    return static_cast<int>(count);
}

struct Closer {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

using GifPtr = std::unique_ptr<GifFileType, Closer>;

// The source must outlive the returned file. Null when giflib refuses the header.
inline GifPtr Open(Source& source) {
    int error = 0;
    return GifPtr(DGifOpen(&source, Read, &error));
}

} // namespace giflib_memory
