/*
 * Allocates byte blocks with a bookkeeping header in front and hands out handles to them. For a
 * moveable block GlobalAlloc also makes a small record holding the header's address and registers
 * that record in a table guarded by a mutex. GlobalLock, GlobalUnlock, GlobalSize and GlobalFree
 * go through FindBlock, which tries the table first and then treats the handle as a fixed block's
 * data address.
 */
#include "platform/base/global_memory.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// Every block starts with this header so that GlobalSize and GlobalFree can check what they
// are given. Fixed blocks hand out the address just past it; moveable blocks hand out the
// address of a separate record that points at the header.
struct BlockHeader {
    std::uint64_t magic;
    // The size the caller asked for, which stays 0 for an empty block although one data byte is
    // allocated.
    SIZE_T size;
    UINT flags;
    // Counts the locks of a moveable block; stays 0 for a fixed one.
    LONG lockCount;
};

constexpr std::uint64_t kLiveMagic = 0x56454c54424c4b31ULL; // "VELTBLK1"
constexpr std::uint64_t kFreedMagic = 0x56454c5446524545ULL;
// Rounds up to a multiple of 16 so the data keeps malloc's alignment up to that size: a 24-byte
// header gives (24 + 15) / 16 * 16 = 32.
constexpr SIZE_T kHeaderSize = (sizeof(BlockHeader) + 15) / 16 * 16;

// Moveable handles are registered so that a stale or foreign handle is refused instead of
// being dereferenced.
struct MoveableTable {
    std::mutex lock;
    std::unordered_map<void*, BlockHeader*> blocks;
};

MoveableTable& Moveables() {
    static MoveableTable table;
    return table;
}

BlockHeader* HeaderOfFixed(HGLOBAL block) {
    if (block == nullptr) {
        return nullptr;
    }
    auto* header = reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(block) - kHeaderSize);
    return header;
}

BlockHeader* FindBlock(HGLOBAL block, bool* moveable) {
    {
        auto& table = Moveables();
        std::lock_guard guard(table.lock);
        auto found = table.blocks.find(block);
        if (found != table.blocks.end()) {
            *moveable = true;
            return found->second;
        }
    }
    *moveable = false;
    BlockHeader* header = HeaderOfFixed(block);
    // A moveable block's data address also has a live header in front of it, so the flag test is
    // what stops a pointer from GlobalLock being accepted as a handle.
    if (header == nullptr || header->magic != kLiveMagic || (header->flags & GMEM_MOVEABLE)) {
        return nullptr;
    }
    return header;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    void* raw = std::malloc(kHeaderSize + (bytes == 0 ? 1 : bytes));
    if (raw == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(raw);
    *header = BlockHeader{kLiveMagic, bytes, flags, 0};
    unsigned char* data = static_cast<unsigned char*>(raw) + kHeaderSize;
    if (flags & GMEM_ZEROINIT) {
        std::memset(data, 0, bytes);
    }
    if (!(flags & GMEM_MOVEABLE)) {
        return data;
    }
    auto* handle = new (std::nothrow) BlockHeader*(header);
    if (handle == nullptr) {
        std::free(raw);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto& table = Moveables();
    std::lock_guard guard(table.lock);
    table.blocks.emplace(handle, header);
    return handle;
}

LPVOID GlobalLock(HGLOBAL block) {
    bool moveable = false;
    BlockHeader* header = FindBlock(block, &moveable);
    if (header == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (moveable) {
        ++header->lockCount;
    }
    return reinterpret_cast<unsigned char*>(header) + kHeaderSize;
}

// TRUE means locks remain: a count of 2 drops to 1 and gives TRUE, then 1 drops to 0 and gives
// FALSE. FALSE is therefore not a failure by itself; the last error is set only for a bad handle.
BOOL GlobalUnlock(HGLOBAL block) {
    bool moveable = false;
    BlockHeader* header = FindBlock(block, &moveable);
    if (header == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (moveable && header->lockCount > 0) {
        --header->lockCount;
        return header->lockCount > 0 ? TRUE : FALSE;
    }
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
    bool moveable = false;
    BlockHeader* header = FindBlock(block, &moveable);
    if (header == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return header->size;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (block == nullptr) {
        return nullptr;
    }
    bool moveable = false;
    BlockHeader* header = FindBlock(block, &moveable);
    if (header == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return block;
    }
    if (moveable) {
        auto& table = Moveables();
        // Erasing and deleting share one lock, because new may reuse the record's address at once
        // and emplace would keep a stale entry for it.
        std::lock_guard guard(table.lock);
        table.blocks.erase(block);
        delete static_cast<BlockHeader**>(block);
    }
    header->magic = kFreedMagic;
    std::free(header);
    return nullptr;
}
