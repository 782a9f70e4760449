/*
 * Takes global memory blocks through allocating, locking, writing, unlocking and freeing, and
 * checks that a freed handle is refused.
 */
#include "platform/base/error_codes.h"
#include "platform/base/global_memory.h"
#include "platform/base/last_error.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(GlobalMemory, FixedAndMoveableBlocksHoldTheirBytesUntilFreed) {
    for (UINT flags : {GMEM_FIXED, GMEM_MOVEABLE, GHND, GPTR}) {
        SCOPED_TRACE(flags);
        HGLOBAL block = GlobalAlloc(flags, 64);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), 64u);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        // Only GHND and GPTR carry the zero-init bit. The other blocks start with unspecified
        // contents, so they aren't read before the fill.
        if (flags & GMEM_ZEROINIT) {
            EXPECT_EQ(bytes[0], 0);
            EXPECT_EQ(bytes[63], 0);
        }
        std::memset(bytes, 0xAB, 64);
        GlobalUnlock(block);
        EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[63], 0xAB);
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

TEST(GlobalMemory, ForeignHandlesAreRefused) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalFree(block);
    // Clears the code, so the one read below must come from the failing lock.
    SetLastError(0);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}
