/*
 * Checks the GIF stream reader against inputs whose block layout is known exactly, because
 * GifBuilder writes them block by block. A table of cases pairs each input with the byte spans and
 * frame numbers its cuts must have, and one test walks them all by attaching, counting, rewinding
 * and taking cuts. Further tests cover cutting a cut again, the length of single blocks and
 * sub-block chains, the answers of a detached reader, and who owns a cut's memory. Counting and
 * taking share the reader's position, so a rewind has to come between them.
 */
#include "platform/base/global_memory.h"
#include "tests/widgets/gif_builder.h"
#include "widgets/gif_stream_reader.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct ExpectedCut {
    std::size_t spanStart; // offsets in the input of the graphic block's span
    // One past the span's last byte, which is also where the reader must stand after taking this
    // cut.
    std::size_t spanEnd;
    DWORD left, top, width, height;
    // Without a control extension in the span these are kNoDelay and 0.
    DWORD delay, disposal;
};

struct ReaderCase {
    const char* name;
    GifBuilder::Bytes gif;
    bool isGif;
    // In stream order; empty both for refused inputs and for GIFs that show nothing.
    std::vector<ExpectedCut> cuts;
    GifBlockKind stopsAt; // the block the walk ends on
};

using Writer = std::function<void(GifBuilder&, std::vector<ExpectedCut>&)>;

// Runs the writer on its own copy of the builder, whose header is already in place, so the offsets
// it records count from the start of the input. The writer has to run before Build, which returns
// the finished bytes.
ReaderCase Make(const char* name, GifBuilder builder, bool isGif, GifBlockKind stopsAt,
                const Writer& write) {
    std::vector<ExpectedCut> cuts;
    write(builder, cuts);
    return {name, builder.Build(), isGif, cuts, stopsAt};
}

constexpr DWORD kNoDelay = GifFrameCut::kNoDelay;

// Each writer reads Offset before and after the blocks of one graphic block; those two numbers are
// the expected span. Blocks written outside such a pair must not turn up in any cut.
std::vector<ReaderCase> Cases() {
    std::vector<ReaderCase> cases;
    cases.push_back(Make("trailer only", GifBuilder(), true, GifBlockKind::Trailer,
                         [](GifBuilder& b, auto&) { b.Trailer(); }));
    // The header takes 13 bytes and the two-entry colour table 6, so the image runs from 19 to 34.
    // Its 15 bytes make a cut of 14 + 6 + 15 = 35.
    cases.push_back(Make("image without control extension", GifBuilder(), true,
                         GifBlockKind::Trailer, [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.Image(1, 2, 1, 1);
                             cuts.push_back({start, b.Offset(), 1, 2, 1, 1, kNoDelay, 0});
                             b.Trailer();
                         }));
    // A comment after the control extension stays inside the span: 8 bytes of control, 11 of
    // comment and 15 of image give 19 to 53.
    cases.push_back(Make("control, comment and image make one span", GifBuilder(), true,
                         GifBlockKind::Trailer, [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.GraphicControl(10, 2).Comment("between").Image(0, 0, 4, 4);
                             cuts.push_back({start, b.Offset(), 0, 0, 4, 4, 10, 2});
                             b.Trailer();
                         }));
    // A control extension with no graphic block after it yields no cut, yet the walk passes over
    // it and rests on the trailer.
    cases.push_back(Make("control followed by the trailer", GifBuilder(), true,
                         GifBlockKind::Trailer,
                         [](GifBuilder& b, auto&) { b.GraphicControl(5, 1).Trailer(); }));
    cases.push_back(Make("unknown extension label stops the walk", GifBuilder(), true,
                         GifBlockKind::Other, [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.GraphicControl(7, 3).Image(0, 0, 1, 1);
                             cuts.push_back({start, b.Offset(), 0, 0, 1, 1, 7, 3});
                             // The well-formed control and image behind the unknown label are not
                             // expected as a cut: the walk does not resume after a block it cannot
                             // name.
                             b.Extension(0x42, {1, 2, 3}).GraphicControl(7, 3).Image(0, 0, 1, 1);
                             b.Trailer();
                         }));
    // All blocks are well formed, so only the version can cause the refusal.
    cases.push_back(
        Make("another version is not a GIF", GifBuilder("90a"), false, GifBlockKind::Other,
             [](GifBuilder& b, auto&) { b.GraphicControl(1, 1).Image(0, 0, 1, 1).Trailer(); }));
    // With no global table the blocks start right at offset 13, and the cut is 14 + 0 + 15 = 29
    // bytes.
    cases.push_back(Make("87a without any colour table", GifBuilder("87a", 2, 2, 0), true,
                         GifBlockKind::Trailer, [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.Image(1, 1, 1, 1);
                             cuts.push_back({start, b.Offset(), 1, 1, 1, 1, kNoDelay, 0});
                             b.Trailer();
                         }));
    cases.push_back(Make("last image cut short", GifBuilder(), true, GifBlockKind::Image,
                         [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.GraphicControl(20, 1).Image(0, 0, 2, 2);
                             cuts.push_back({start, b.Offset(), 0, 0, 2, 2, 20, 1});
                             // 300 data bytes become sub-blocks of 255 and 45 plus a terminator.
                             // Dropping 5 bytes removes the terminator and the last 4 data bytes,
                             // so the chain runs past the end. The walk has then passed the
                             // control extension and stops on the image.
                             b.GraphicControl(20, 1).Image(0, 0, 4, 4, 0, false,
                                                           GifBuilder::Bytes(300, 0x55));
                             b.Truncate(5);
                         }));
    cases.push_back(Make("image descriptor cut short before its packed byte", GifBuilder(), true,
                         GifBlockKind::Image, [](GifBuilder& b, auto&) {
                             // The image takes 15 bytes, so 7 remain: separator, left, top and
                             // width. The kind is still known from the first byte, although the
                             // block cannot be measured.
                             b.GraphicControl(20, 1).Image(0, 0, 2, 2).Truncate(8);
                         }));
    cases.push_back(Make("graphic control extension cut short", GifBuilder(), true,
                         GifBlockKind::GraphicControl, [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.Image(0, 0, 1, 1);
                             cuts.push_back({start, b.Offset(), 0, 0, 1, 1, kNoDelay, 0});
                             // Five of the eight bytes remain. Introducer and label are enough to
                             // name the kind, so the walk stops on this block instead of reporting
                             // it as unknown.
                             b.GraphicControl(20, 1).Truncate(3);
                         }));
    // Decision: an input too short for its own header and global colour table is not a GIF.
    cases.push_back(Make("header cut short", GifBuilder(), false, GifBlockKind::Other,
                         [](GifBuilder& b, auto&) { b.Truncate(b.Offset() - 10); }));
    // The eight-entry table needs 24 bytes, so a valid input has at least 37; this one has 36.
    cases.push_back(Make("global colour table cut short", GifBuilder("89a", 4, 4, 3), false,
                         GifBlockKind::Other, [](GifBuilder& b, auto&) { b.Truncate(1); }));
    // The shortest input accepted with this table: attaching succeeds at exactly 19 bytes, and the
    // missing first block reads as Other.
    cases.push_back(Make("header and colour table with nothing after them", GifBuilder(), true,
                         GifBlockKind::Other, [](GifBuilder&, auto&) {}));
    // Decision: an introducer in the last byte has no label, so it is an unknown block and
    // the walk ends there, keeping the frames before it.
    cases.push_back(Make("introducer in the last byte", GifBuilder(), true, GifBlockKind::Other,
                         [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.GraphicControl(3, 0).Image(0, 0, 1, 1);
                             cuts.push_back({start, b.Offset(), 0, 0, 1, 1, 3, 0});
                             b.Raw({0x21});
                         }));
    cases.push_back(Make("application and comment extensions are passed over",
                         GifBuilder("89a", 8, 8, 2), true, GifBlockKind::Trailer,
                         [](GifBuilder& b, auto& cuts) {
                             // The 600 characters need a chain of 255, 255 and 90 bytes, so
                             // skipping has to follow several sub-blocks. Both extensions come
                             // before the control extension and stay out of the first span.
                             b.Looping(3).Comment(std::string(600, 'c'));
                             auto start = b.Offset();
                             // Local colour table and interlacing travel in the span untouched.
                             b.GraphicControl(0xFFFF, 7, 1).Image(2, 3, 4, 5, 3, true);
                             // 0xFFFF and 7 are the largest values the two-byte delay and
                             // three-bit disposal fields can hold; neither may be clipped.
                             cuts.push_back({start, b.Offset(), 2, 3, 4, 5, 0xFFFF, 7});
                             b.Comment("x");
                             // Read again after the comment, which belongs to neither the image
                             // before it nor the one after it.
                             start = b.Offset();
                             b.Image(7, 7, 1, 1);
                             cuts.push_back({start, b.Offset(), 7, 7, 1, 1, kNoDelay, 0});
                             b.Trailer();
                         }));
    cases.push_back(Make("two control extensions before one image", GifBuilder(), true,
                         GifBlockKind::Trailer, [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.GraphicControl(11, 2).GraphicControl(99, 3).Image(0, 0, 1, 1);
                             // The first control extension supplies the numbers, 11 and 2 rather
                             // than 99 and 3, while both extensions travel in the span.
                             cuts.push_back({start, b.Offset(), 0, 0, 1, 1, 11, 2});
                             b.Trailer();
                         }));
    // A plain text block is a graphic block; its cut carries no size or position.
    cases.push_back(Make("plain text as a graphic block", GifBuilder(), true, GifBlockKind::Trailer,
                         [](GifBuilder& b, auto& cuts) {
                             const auto start = b.Offset();
                             b.GraphicControl(50, 1).PlainText("Veltrane");
                             // The block itself gives a text grid 32 wide and 8 high; the expected
                             // zeros show that these numbers are not taken over as a frame size.
                             cuts.push_back({start, b.Offset(), 0, 0, 0, 0, 50, 1});
                             b.Trailer();
                         }));
    return cases;
}

// Builds the cut independently of the reader: header and global table, the span unchanged, then a
// trailer byte. That is 13 + G + S + 1 bytes. The case must be a GIF, since the copy assumes the
// whole table is present.
GifBuilder::Bytes ExpectedBlob(const GifBuilder::Bytes& gif, DWORD tableSize,
                               const ExpectedCut& cut) {
    GifBuilder::Bytes blob(gif.begin(), gif.begin() + 13 + tableSize);
    blob.insert(blob.end(), gif.begin() + cut.spanStart, gif.begin() + cut.spanEnd);
    blob.push_back(0x3B);
    return blob;
}

// Checks the count and the resting block first, then takes the cuts one by one, so that both ways
// of walking are held to the same expected list.
TEST(GifStreamReader, CraftedGifsCountAndCutAsTheirBlocksSay) {
    for (const ReaderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CGifStreamReader reader;
        ASSERT_EQ(reader.Attach(c.gif.data(), static_cast<DWORD>(c.gif.size())),
                  c.isGif ? TRUE : FALSE);
        if (!c.isGif) {
            EXPECT_FALSE(reader.IsAttached());
            EXPECT_EQ(reader.CountGraphicBlocks(), 0);
            continue;
        }
        // Screen sizes are stored low byte first: 4 and 0 in bytes 6 and 7 give a width of 4.
        EXPECT_EQ(reader.ScreenWidth(), static_cast<DWORD>(c.gif[6] | c.gif[7] << 8));
        EXPECT_EQ(reader.ScreenHeight(), static_cast<DWORD>(c.gif[8] | c.gif[9] << 8));
        const DWORD tableSize = reader.GlobalColorTableSize();
        EXPECT_EQ(reader.CountGraphicBlocks(), static_cast<int>(c.cuts.size()));
        // Counting moves the position, so the reader now stands on the block that ended the walk.
        EXPECT_EQ(reader.PeekBlockKind(), c.stopsAt);

        // Without this, taking would start where counting stopped and find no cuts.
        ASSERT_TRUE(reader.Rewind());
        for (const ExpectedCut& want : c.cuts) {
            std::optional<GifFrameCut> cut = reader.TakeGraphicBlock();
            ASSERT_TRUE(cut.has_value());
            const GifBuilder::Bytes blob = ExpectedBlob(c.gif, tableSize, want);
            // Checked before the contents, so a wrong length ends the test before that many bytes
            // are read from the blob.
            ASSERT_EQ(cut->BlobLength(), 14 + tableSize + (want.spanEnd - want.spanStart));
            EXPECT_EQ(GifBuilder::Bytes(cut->Bytes(), cut->Bytes() + cut->BlobLength()), blob);
            EXPECT_EQ(reader.Position(), want.spanEnd);
            EXPECT_EQ(cut->left, want.left);
            EXPECT_EQ(cut->top, want.top);
            EXPECT_EQ(cut->width, want.width);
            EXPECT_EQ(cut->height, want.height);
            EXPECT_EQ(cut->delay, want.delay);
            EXPECT_EQ(cut->disposal, want.disposal);
        }
        // A failed take has to leave the reader on the same block that ended the count.
        EXPECT_FALSE(reader.TakeGraphicBlock().has_value());
        EXPECT_EQ(reader.PeekBlockKind(), c.stopsAt);
        if (c.stopsAt == GifBlockKind::Trailer) {
            // The walk ends on the trailer, never past it.
            EXPECT_EQ(reader.Position(), c.gif.size() - 1);
        }
    }
}

// Covers an image with a control extension and a comment, a bare image, and a plain text block,
// hence three cuts. Each must come out byte for byte the same when cut again, which also shows
// that nothing from before or after its span is needed.
TEST(GifStreamReader, EveryCutIsAGifThatCutsToItself) {
    GifBuilder builder("89a", 8, 8, 2);
    builder.Looping().GraphicControl(20, 1).Comment("c").Image(1, 1, 2, 2, 1, true);
    builder.Image(0, 0, 8, 8).GraphicControl(5, 2, 3).PlainText("hi").Trailer();
    const GifBuilder::Bytes& gif = builder.Build();
    CGifStreamReader reader;
    ASSERT_TRUE(reader.Attach(gif.data(), static_cast<DWORD>(gif.size())));
    ASSERT_EQ(reader.CountGraphicBlocks(), 3);
    reader.Rewind();
    while (std::optional<GifFrameCut> cut = reader.TakeGraphicBlock()) {
        CGifStreamReader again;
        ASSERT_TRUE(again.Attach(cut->Bytes(), cut->BlobLength()));
        EXPECT_EQ(again.ScreenWidth(), 8u);
        EXPECT_EQ(again.CountGraphicBlocks(), 1);
        again.Rewind();
        std::optional<GifFrameCut> inner = again.TakeGraphicBlock();
        ASSERT_TRUE(inner.has_value());
        EXPECT_EQ(GifBuilder::Bytes(inner->Bytes(), inner->Bytes() + inner->BlobLength()),
                  GifBuilder::Bytes(cut->Bytes(), cut->Bytes() + cut->BlobLength()));
        EXPECT_EQ(again.PeekBlockKind(), GifBlockKind::Trailer);
    }
}

// Steps through one block of each kind with SkipBlock. Unlike counting and taking, which rest on
// the trailer, a single skip does pass over it, and so reaches the unknown byte behind it.
TEST(GifStreamReader, BlockLengthsFollowTheBlockKinds) {
    GifBuilder builder("89a", 4, 4, 1);
    const std::size_t first = builder.Offset();
    builder.Looping().Comment("abc").GraphicControl(1, 1).PlainText("xy").Image(0, 0, 1, 1, 2);
    builder.Trailer().Raw({0x99});
    const GifBuilder::Bytes& gif = builder.Build();
    CGifStreamReader reader;
    ASSERT_TRUE(reader.Attach(gif.data(), static_cast<DWORD>(gif.size())));
    EXPECT_EQ(reader.Position(), first);
    // Lengths are written as fixed part plus data chain, and a chain costs one length byte per
    // sub-block and a terminator. "abc" gives 1 + 3 + 1 = 5, and the looping block's 14 is 3
    // leading bytes and an 11-byte identifier. An unknown block measures -1.
    const struct {
        GifBlockKind kind;
        std::int64_t length;
    } blocks[] = {
        {GifBlockKind::ApplicationExtension, 14 + 5},
        {GifBlockKind::CommentExtension, 2 + 5},
        {GifBlockKind::GraphicControl, 8},
        {GifBlockKind::PlainText, 15 + 4},
        {GifBlockKind::Image, 11 + 12 + 4}, // descriptor, code size, local table, data chain
        {GifBlockKind::Trailer, 1},
        {GifBlockKind::Other, -1},
    };
    // The rows must keep the order of the blocks in the input, because each skip sets up the next
    // row.
    for (const auto& block : blocks) {
        SCOPED_TRACE(static_cast<int>(block.kind));
        EXPECT_EQ(reader.PeekBlockKind(), block.kind);
        EXPECT_EQ(reader.PeekBlockLength(), block.length);
        EXPECT_EQ(reader.SkipBlock(), block.length > 0 ? TRUE : FALSE);
    }
    // The failed skip did not move: the reader still stands on the unknown last byte.
    EXPECT_EQ(reader.Position(), gif.size() - 1);
}

// A chain has at least its terminator, so a valid length is 1 or more and 0 is free to mean
// failure. The chains start at offset 13, directly after the header, and the input ends at 21.
TEST(GifStreamReader, SubBlockChainsAreMeasuredInsideTheInput) {
    GifBuilder builder("89a", 1, 1, 0);
    const DWORD at = static_cast<DWORD>(builder.Offset());
    builder.Raw({0, 3, 'a', 'b', 'c', 0, 2, 'x'});
    const GifBuilder::Bytes& gif = builder.Build();
    CGifStreamReader reader;
    ASSERT_TRUE(reader.Attach(gif.data(), static_cast<DWORD>(gif.size())));
    EXPECT_EQ(reader.SubBlocksLength(at), 1u);     // a lone terminator
    EXPECT_EQ(reader.SubBlocksLength(at + 1), 5u); // one sub-block and the terminator
    // The length byte at 19 promises two bytes, but only one is left.
    EXPECT_EQ(reader.SubBlocksLength(at + 6), 0u); // runs past the end
    EXPECT_EQ(reader.SubBlocksLength(static_cast<DWORD>(gif.size())), 0u);
    // Adding to this offset would wrap around in 32 bits, so it shows that the bounds check also
    // holds at the top of the range.
    EXPECT_EQ(reader.SubBlocksLength(0xFFFFFFFF), 0u);
}

// The first round tests a reader that was never attached, the second one that lost its input
// through a refused Attach. Both must give the same answers.
TEST(GifStreamReader, DetachedReaderAnswersWithFailure) {
    GifBuilder builder;
    builder.GraphicControl(1, 1).Image(0, 0, 1, 1).Trailer();
    const GifBuilder::Bytes& gif = builder.Build();
    CGifStreamReader reader;
    for (int attached = 0; attached < 2; ++attached) {
        SCOPED_TRACE(attached);
        EXPECT_FALSE(reader.IsAttached());
        EXPECT_FALSE(reader.Rewind());
        EXPECT_EQ(reader.PeekBlockKind(), GifBlockKind::Other);
        // Detached gives 0, whereas an unknown block in an attached input gives -1.
        EXPECT_EQ(reader.PeekBlockLength(), 0);
        // In the prepared GIF offset 13 holds a zero, the first byte of the grey table, which
        // reads as a chain of length 1. A reader still holding the old input would therefore fail
        // here in the second round.
        EXPECT_EQ(reader.SubBlocksLength(13), 0u);
        EXPECT_FALSE(reader.SkipBlock());
        EXPECT_FALSE(reader.SkipGraphicBlock());
        EXPECT_EQ(reader.CountGraphicBlocks(), 0);
        EXPECT_FALSE(reader.TakeGraphicBlock().has_value());
        // The second round checks that a refused input also detaches a working one.
        ASSERT_TRUE(reader.Attach(gif.data(), static_cast<DWORD>(gif.size())));
        EXPECT_EQ(reader.CountGraphicBlocks(), 1);
        // Five bytes cannot hold the 13-byte header.
        EXPECT_FALSE(reader.Attach(gif.data(), 5));
    }
    // A null pointer is refused even when the length claims there are bytes.
    EXPECT_FALSE(reader.Attach(nullptr, 100));
}

// Follows the blob through its owners: the cut, the object it is moved into, and finally the test,
// which has to free it.
TEST(GifFrameCut, BlobIsAFixedGlobalBlockTheCallerCanTakeOver) {
    GifBuilder builder;
    builder.GraphicControl(20, 1).Image(1, 7, 1, 1).Trailer();
    const GifBuilder::Bytes& gif = builder.Build();
    CGifStreamReader reader;
    ASSERT_TRUE(reader.Attach(gif.data(), static_cast<DWORD>(gif.size())));
    std::optional<GifFrameCut> cut = reader.TakeGraphicBlock();
    ASSERT_TRUE(cut.has_value());

    GifFrame frame;
    cut->FillFrame(frame);
    // Only position, size, delay and disposal are filled in; no picture is made from the blob.
    EXPECT_EQ(frame.picture, nullptr);
    EXPECT_EQ(frame.left, 1);
    EXPECT_EQ(frame.top, 7);
    EXPECT_EQ(frame.width, 1);
    EXPECT_EQ(frame.height, 1);
    EXPECT_EQ(frame.delay, 20u);
    EXPECT_EQ(frame.disposal, 1u);

    // Read before the move, which takes the blob away from this cut.
    const DWORD length = cut->BlobLength();
    GifFrameCut moved = std::move(*cut);
    // The optional still holds a cut after the move, but one without a blob, so just one object
    // owns the memory.
    EXPECT_EQ(cut->Blob(), nullptr);
    // From here on the caller owns the memory, and the cut forgets it so that it is not freed
    // twice.
    HGLOBAL blob = moved.ReleaseBlob();
    EXPECT_EQ(moved.Blob(), nullptr);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(GlobalSize(blob), length);
    EXPECT_EQ(GlobalLock(blob), blob); // fixed: the handle is the address
    GlobalUnlock(blob);
    // GlobalFree returns null on success and the handle on failure.
    EXPECT_EQ(GlobalFree(blob), nullptr);
}

} // namespace
