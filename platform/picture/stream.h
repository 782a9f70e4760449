#pragma once

// A sequential byte stream with a seekable position: what the picture loader reads a picture
// from. A stream has one position, so one thread at a time reads it; its references may be
// taken and dropped on any thread.

#include "platform/picture/ole_types.h"

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

struct IStream : IUnknown {
    // Copies up to `count` bytes from the position on and advances past them. Reading at the
    // end gives 0 bytes and S_OK; fewer bytes than asked give S_FALSE. bytesRead may be null.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* bytesRead) = 0;
    // Moves the position relative to the start, the position or the end. A position before the
    // start is refused; one past the end is allowed and reads nothing. newPosition may be null.
    virtual HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) = 0;
    // The number of bytes in the stream.
    virtual HRESULT GetSize(std::uint64_t* size) = 0;

protected:
    ~IStream() = default;
};
using LPSTREAM = IStream*;
