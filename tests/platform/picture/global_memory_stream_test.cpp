/*
 * Checks the stream that CreateStreamOnHGlobal lays over a block of global memory: reads, seeks,
 * who frees the block, refused arguments and interface queries. The test data comes from Counting,
 * where a byte's value is its offset, so a byte read back tells which position it came from.
 * BlockWith copies the data into a block and StreamOver wraps that in a StreamPtr, whose end of
 * scope releases the stream and, if TRUE was passed, the block with it.
 */
#include "picture_loading.h"
#include "platform/base/global_memory.h"
#include "platform/picture/global_memory_stream.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

// Values wrap to 0 after 255; the tests stay at 64 bytes or fewer, so value and offset agree.
std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

StreamPtr StreamOver(HGLOBAL block, BOOL deleteOnRelease) {
    IStream* stream = nullptr;
    // An ASSERT needs a function returning void, so a failed creation is recorded here and the
    // caller goes on.
    EXPECT_EQ(CreateStreamOnHGlobal(block, deleteOnRelease, &stream), S_OK);
    return StreamPtr(stream);
}

TEST(GlobalMemoryStream, ReadsTheBlockInPiecesAndSaysWhenItRanShort) {
    const auto bytes = Counting(10);
    StreamPtr stream = StreamOver(BlockWith(bytes), TRUE);
    std::uint64_t size = 0;
    ASSERT_EQ(stream->GetSize(&size), S_OK);
    EXPECT_EQ(size, 10u);

    std::uint8_t into[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(into, 4, &read), S_OK);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(into[3], 3);
    // Four of ten bytes are gone, so a request for eight gets the remaining six, offsets 4 to 9,
    // and S_FALSE for the shortfall.
    EXPECT_EQ(stream->Read(into, 8, &read), S_FALSE);
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(into[0], 4);
    EXPECT_EQ(into[5], 9);
    EXPECT_EQ(stream->Read(into, 8, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
}

TEST(GlobalMemoryStream, SeeksFromEachOriginAndRefusesPositionsBeforeTheStart) {
    StreamPtr stream = StreamOver(BlockWith(Counting(10)), TRUE);
    std::uint64_t position = 99;
    EXPECT_EQ(stream->Seek(7, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(stream->Seek(-2, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 9u);
    // From the end this would be 10 - 11 = -1, before the first byte; the next call fails because
    // 7 is none of the three origins.
    EXPECT_TRUE(FAILED(stream->Seek(-11, STREAM_SEEK_END, &position)));
    EXPECT_TRUE(FAILED(stream->Seek(0, 7, &position)));
    EXPECT_EQ(stream->Seek(0, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position, 9u) << "a refused seek keeps the position";

    std::uint8_t last = 0;
    ULONG read = 0;
    EXPECT_EQ(stream->Read(&last, 1, &read), S_OK);
    EXPECT_EQ(last, 9);
    // Moving beyond the end is allowed; it is the read there that comes back empty with S_FALSE.
    EXPECT_EQ(stream->Seek(20, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Read(&last, 1, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
}

// The owning stream frees the block when its last reference goes; a leak or a double free
// shows in the address sanitizer build.
TEST(GlobalMemoryStream, TakesTheBlockOverAndFreesItWithItsLastReference) {
    // A raw pointer, because the test counts the references down to zero itself and a StreamPtr
    // would release once more.
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith(Counting(64)), TRUE, &stream), S_OK);
    EXPECT_EQ(stream->AddRef(), 2u);
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(GlobalMemoryStream, LeavesABlockItDoesNotOwnToItsOwner) {
    for (UINT flags : {GMEM_FIXED, GMEM_MOVEABLE}) {
        HGLOBAL block = BlockWith(Counting(16), flags);
        {
            StreamPtr stream = StreamOver(block, FALSE);
            std::uint8_t byte = 0;
            ASSERT_EQ(stream->Seek(15, STREAM_SEEK_SET, nullptr), S_OK);
            ASSERT_EQ(stream->Read(&byte, 1, nullptr), S_OK);
            EXPECT_EQ(byte, 15);
        }
        EXPECT_EQ(GlobalSize(block), 16u) << "the block outlives the stream";
        // GlobalUnlock returns FALSE once the lock count is back at zero, so a lock left behind on
        // the moveable block would show here as TRUE.
        GlobalLock(block);
        EXPECT_EQ(GlobalUnlock(block), FALSE) << "the stream gave back its lock";
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

TEST(GlobalMemoryStream, RefusesWhatIsNoBlockAndLeavesTheCallerItsBlock) {
    // Starts as a non-null value so that the null afterwards proves the failing call wrote to it.
    IStream* stream = reinterpret_cast<IStream*>(0x1);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);

    HGLOBAL block = BlockWith(Counting(4));
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, nullptr), E_POINTER);
    EXPECT_EQ(GlobalFree(block), nullptr) << "a failed call did not take the block";
}

TEST(GlobalMemoryStream, AnswersForItsOwnInterfacesOnly) {
    StreamPtr stream = StreamOver(BlockWith(Counting(4)), TRUE);
    void* asked = nullptr;
    ASSERT_EQ(stream->QueryInterface(IID_IStream, &asked), S_OK);
    EXPECT_EQ(asked, stream.get());
    // A successful query adds a reference, which must go back before StreamPtr drops its own.
    static_cast<IStream*>(asked)->Release();
    EXPECT_EQ(stream->QueryInterface(IID_IPicture, &asked), E_NOINTERFACE);
    EXPECT_EQ(asked, nullptr);
}

} // namespace
