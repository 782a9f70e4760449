/*
 * Pins down the structure of the banner file that the control's tests and its timing rest on. The
 * fixture reads the file into memory and attaches a stream reader to it. The tests then walk its
 * blocks, cut it into frames while checking each cut's place, timing and length, and have giflib
 * decode every cut as a GIF of its own. The reader keeps a position, so a test that needs the
 * first frame rewinds before it starts taking cuts.
 */
#include "tests/widgets/giflib_memory.h"
#include "widgets/gif_stream_reader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// The product's banner, read through the stream reader the way the animated picture control
// reads it, and each cut decoded by giflib the way the picture loader will.

namespace {

std::vector<BYTE> ReadBanner() {
    // A file that cannot be opened yields an empty vector, which SetUp reports together with the
    // path.
    std::ifstream file(VELTRANE_BANNER_GIF, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Banner : public ::testing::Test {
protected:
    void SetUp() override {
        m_gif = ReadBanner();
        ASSERT_FALSE(m_gif.empty()) << VELTRANE_BANNER_GIF;
        ASSERT_TRUE(m_reader.Attach(m_gif.data(), static_cast<DWORD>(m_gif.size())));
    }

    // The reader is given a pointer into this buffer, so it must not change once attached.
    std::vector<BYTE> m_gif;
    CGifStreamReader m_reader;
};

TEST_F(Banner, IsAGif89aOf300By100WithAFullColourTableAndOneLoopingBlock) {
    EXPECT_EQ(std::string(m_gif.begin(), m_gif.begin() + 6), "GIF89a");
    EXPECT_EQ(m_reader.ScreenWidth(), 300u);
    EXPECT_EQ(m_reader.ScreenHeight(), 100u);
    // 256 colours of three bytes each.
    EXPECT_EQ(m_reader.GlobalColorTableSize(), 768u);

    ASSERT_EQ(m_reader.PeekBlockKind(), GifBlockKind::ApplicationExtension);
    const DWORD at = m_reader.Position();
    // An extension opens with its introducer, its label and a size byte, here 11, so the
    // identifier fills offsets 3 to 13.
    EXPECT_EQ(std::string(m_gif.begin() + at + 3, m_gif.begin() + at + 14), "NETSCAPE2.0");
    int applicationBlocks = 0;
    int graphicControls = 0;
    int images = 0;
    // Peeking leaves the reader on the block and SkipBlock moves it on. The assertion in the loop
    // also ends it: a skip that failed without moving would otherwise repeat for ever.
    for (GifBlockKind kind; (kind = m_reader.PeekBlockKind()) != GifBlockKind::Trailer;) {
        applicationBlocks += kind == GifBlockKind::ApplicationExtension;
        graphicControls += kind == GifBlockKind::GraphicControl;
        images += kind == GifBlockKind::Image;
        ASSERT_TRUE(m_reader.SkipBlock()) << static_cast<int>(kind);
    }
    EXPECT_EQ(applicationBlocks, 1);
    EXPECT_EQ(graphicControls, 20);
    EXPECT_EQ(images, 20);
    // The trailer is a single byte and the last one, so nothing follows it in the file.
    EXPECT_EQ(m_reader.Position(), m_gif.size() - 1);
}

TEST_F(Banner, CutsIntoTwentyFramesOf200MillisecondsLeftInPlace) {
    ASSERT_EQ(m_reader.CountGraphicBlocks(), 20);
    // Taking has to begin at the first block again, wherever counting left the reader.
    m_reader.Rewind();
    for (int index = 0; index < 20; ++index) {
        SCOPED_TRACE(index);
        const DWORD start = m_reader.Position();
        std::optional<GifFrameCut> cut = m_reader.TakeGraphicBlock();
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->delay, 20u);
        EXPECT_EQ(cut->disposal, 1u);
        if (index == 0) {
            EXPECT_EQ(cut->left, 0u);
            EXPECT_EQ(cut->top, 0u);
            EXPECT_EQ(cut->width, 300u);
            EXPECT_EQ(cut->height, 100u);
        } else {
            EXPECT_EQ(cut->left, 1u);
            EXPECT_EQ(cut->top, 7u);
            // Later frames redraw only a part of the screen: at most to x = 1 + 271 = 272 and y =
            // 7 + 61 = 68, well inside 300 x 100.
            EXPECT_GE(cut->width, 180u);
            EXPECT_LE(cut->width, 271u);
            EXPECT_GE(cut->height, 51u);
            EXPECT_LE(cut->height, 61u);
        }
        // The first span starts after the looping block; each cut is header, span, trailer.
        const DWORD spanStart = index == 0 ? 13 + 768 + 19 : start;
        // The 14 is the 13-byte header plus the one-byte trailer, so a cut is always 782 bytes
        // longer than its span.
        EXPECT_EQ(cut->BlobLength(), 14 + 768 + (m_reader.Position() - spanStart));
    }
    EXPECT_FALSE(m_reader.TakeGraphicBlock().has_value());
    EXPECT_EQ(m_reader.PeekBlockKind(), GifBlockKind::Trailer);
}

// Each cut must load on its own in a real decoder: one image at the frame's place, the later
// ones with a transparent colour through which the frames before them show.
TEST_F(Banner, EveryCutDecodesAloneAsItsFrame) {
    m_reader.Rewind();
    for (int index = 0; std::optional<GifFrameCut> cut = m_reader.TakeGraphicBlock(); ++index) {
        SCOPED_TRACE(index);
        // Points at the cut's own bytes, so the cut has to live as long as the decoder reading
        // from it; both last for one round of the loop.
        giflib_memory::Source source{cut->Bytes(), cut->BlobLength(), 0};
        giflib_memory::GifPtr gif = giflib_memory::Open(source);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
        EXPECT_EQ(gif->SWidth, 300);
        EXPECT_EQ(gif->SHeight, 100);
        ASSERT_EQ(gif->ImageCount, 1);
        const SavedImage& image = gif->SavedImages[0];
        EXPECT_EQ(image.ImageDesc.Left, static_cast<int>(cut->left));
        EXPECT_EQ(image.ImageDesc.Top, static_cast<int>(cut->top));
        EXPECT_EQ(image.ImageDesc.Width, static_cast<int>(cut->width));
        EXPECT_EQ(image.ImageDesc.Height, static_cast<int>(cut->height));

        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 20);
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        const std::size_t pixels = static_cast<std::size_t>(cut->width) * cut->height;
        std::size_t transparent = 0;
        for (std::size_t i = 0; i < pixels; ++i) {
            // Adds one for each match. Without a transparent colour the control block holds -1,
            // which no raster byte equals, so the first frame counts none.
            transparent += image.RasterBits[i] == control.TransparentColor;
        }
        if (index == 0) {
            EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
        } else {
            EXPECT_NE(control.TransparentColor, NO_TRANSPARENT_COLOR);
            // Some pixels must let the earlier frames through and some must be new; a frame with
            // all of either kind fails.
            EXPECT_GT(transparent, 0u);
            EXPECT_LT(transparent, pixels);
        }
    }
}

} // namespace
