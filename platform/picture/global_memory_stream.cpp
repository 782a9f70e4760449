/*
 * Serves a locked global memory block as a read-and-seek COM stream. CreateStreamOnHGlobal locks
 * the block and passes the pointer, the size and the ownership flag to a CGlobalMemoryStream,
 * which Read and Seek then use through one shared position. The last Release destroys the object,
 * and its destructor unlocks the block and frees it if the stream owns it. The reference count is
 * atomic but the position is not, so concurrent Read or Seek calls need outside locking.
 */
#include "platform/picture/global_memory_stream.h"

#include "platform/base/global_memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

class CGlobalMemoryStream final : public IStream {
public:
    CGlobalMemoryStream(HGLOBAL block, const BYTE* bytes, std::uint64_t size, bool owner)
        : m_block(block), m_bytes(bytes), m_size(size), m_owner(owner) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || iid == IID_IStream) {
            // The caller receives a reference of its own and must release it.
            AddRef();
            *object = static_cast<IStream*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }

    ULONG Release() override {
        // The acquire-release order makes what other threads did before their Release visible to
        // the thread that deletes the object.
        const ULONG left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT Read(void* buffer, ULONG count, ULONG* bytesRead) override {
        if (bytesRead != nullptr) {
            *bytesRead = 0;
        }
        if (buffer == nullptr && count != 0) {
            return E_POINTER;
        }
        // Seek may leave the position beyond the end; nothing is available then, and the
        // subtraction must not wrap.
        const std::uint64_t available = m_position < m_size ? m_size - m_position : 0;
        const ULONG taken = static_cast<ULONG>(std::min<std::uint64_t>(count, available));
        if (taken != 0) {
            std::memcpy(buffer, m_bytes + m_position, taken);
        }
        m_position += taken;
        if (bytesRead != nullptr) {
            *bytesRead = taken;
        }
        // A short read is a success with S_FALSE: at position 90 of 100 bytes, a request for 20
        // copies 10 and moves to 100.
        return taken == count ? S_OK : S_FALSE;
    }

    HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) override {
        std::int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<std::int64_t>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<std::int64_t>(m_size);
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // Positions are far below 2^62, so only a move of the wrong sign can take the sum out
        // of range; refusing it keeps the position where it was.
        if ((move < 0 && base + move < 0) || (move > 0 && move > INT64_MAX - base)) {
            return STG_E_INVALIDFUNCTION;
        }
        m_position = static_cast<std::uint64_t>(base + move);
        if (newPosition != nullptr) {
            *newPosition = m_position;
        }
        return S_OK;
    }

    HRESULT GetSize(std::uint64_t* size) override {
        if (size == nullptr) {
            return E_POINTER;
        }
        *size = m_size;
        return S_OK;
    }

private:
    // Private, so that outside code can end the object only through Release. The unlock comes
    // before the free because the handle is no longer valid afterwards.
    ~CGlobalMemoryStream() {
        GlobalUnlock(m_block);
        if (m_owner) {
            GlobalFree(m_block);
        }
    }

    // Starts at 1 for the reference that CreateStreamOnHGlobal hands to its caller.
    std::atomic<ULONG> m_references{1};
    HGLOBAL m_block;
    const BYTE* m_bytes;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
    bool m_owner;
};

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream) {
    if (stream == nullptr) {
        return E_POINTER;
    }
    *stream = nullptr;
    if (block == nullptr) {
        return E_INVALIDARG;
    }
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (bytes == nullptr) {
        return E_INVALIDARG;
    }
    const SIZE_T size = GlobalSize(block);
    auto* created =
        new (std::nothrow) CGlobalMemoryStream(block, bytes, size, deleteOnRelease != FALSE);
    if (created == nullptr) {
        // No stream exists to undo the lock, so it is undone here; the block stays the caller's.
        GlobalUnlock(block);
        return E_OUTOFMEMORY;
    }
    *stream = created;
    return S_OK;
}
