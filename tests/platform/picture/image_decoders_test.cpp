/*
 * Decodes bitmaps, icons and cursors from bytes and compares the pixels, sizes, masks, hot spots
 * and errors that come out. Most inputs are built in memory: a header, then channel masks or
 * palette, then the stored rows, and this order matters because the decoders find each part by its
 * position. Pixels are read with At(x, y) from the upper left as 0xAARRGGBB, whatever order the
 * rows are stored in. The programs' own artwork is read from the source tree, and the last test
 * damages valid inputs to pin down which error each kind of damage gives.
 */
#include "platform/picture/bmp_decoder.h"
#include "platform/picture/ico_decoder.h"
#include "tests/platform/picture/dib_builder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using namespace dib_builder;

namespace {

// A file that cannot be opened yields no bytes, so a wrong path shows up as a failed decode in the
// caller.
Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::string SourcePath(const char* relative) {
    return std::string(VELTRANE_SOURCE_DIR) + "/" + relative;
}

// A 3 x 2 picture in every depth the decoders read; the rows are stored bottom-up, so the
// first stored row is the picture's lower one.
Bytes Palette(std::initializer_list<std::uint32_t> colours) {
    Bytes out;
    for (std::uint32_t c : colours) {
        // Stored low byte first, 0x00RRGGBB becomes blue, green, red, zero, which is the order of
        // a palette entry in a bitmap.
        Put32(out, c);
    }
    return out;
}

} // namespace

TEST(BmpDecoder, ReadsEveryDepthBottomUpWithItsPalette) {
    struct Case {
        int bits;
        Bytes palette;
        Bytes rows; // lower row first, each padded to four bytes
    };
    const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
    // The leftmost pixel sits in the highest bits: at 4 bits the lower row 0x12 0x00 holds the
    // indices 1, 2, 0, that is green, blue, red. At 24 bits a pixel is blue, green, red, and three
    // of them take 9 bytes, padded to 12.
    const std::vector<Case> cases{
        {1, Palette({red, green}), {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}},
        {4, Palette({red, green, blue}), {0x12, 0x00, 0, 0, 0x01, 0x20, 0, 0}},
        {8, Palette({red, green, blue}), {1, 2, 0, 0, 0, 1, 2, 0}},
        {24, {}, {0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0, 0, 0,
                  0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0}},
    };
    // Upper row: red, green, blue; lower row: green, blue, red (except 1 bit: two colours).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // A palette entry takes four bytes, so the size divided by four is the colour count; it is
        // 0 at 24 bits, where there is no palette.
        Bytes dib = Header(3, 2, c.bits, 0, static_cast<std::uint32_t>(c.palette.size() / 4));
        Append(dib, c.palette);
        Append(dib, c.rows);
        const ImageResult result = DecodeDib(dib);
        ASSERT_TRUE(result.ok()) << ImageErrorText(result.error);
        ASSERT_EQ(result.image.width, 3);
        ASSERT_EQ(result.image.height, 2);
        EXPECT_EQ(result.image.bitCount, c.bits);
        // Two colours cannot show the common pattern: the upper row 101 reads green, red, green
        // and the lower row 010 reads red, green, red.
        if (c.bits == 1) {
            EXPECT_EQ(result.image.At(0, 0), 0xFF000000u | green);
            EXPECT_EQ(result.image.At(1, 0), 0xFF000000u | red);
            EXPECT_EQ(result.image.At(1, 1), 0xFF000000u | green);
            continue;
        }
        EXPECT_EQ(result.image.At(0, 0), 0xFF000000u | red);
        EXPECT_EQ(result.image.At(1, 0), 0xFF000000u | green);
        EXPECT_EQ(result.image.At(2, 0), 0xFF000000u | blue);
        EXPECT_EQ(result.image.At(0, 1), 0xFF000000u | green);
        EXPECT_EQ(result.image.At(2, 1), 0xFF000000u | red);
        EXPECT_TRUE(result.image.mask.empty());
    }
    (void)white;
}

TEST(BmpDecoder, TopDownRowsAndThirtyTwoBitAlpha) {
    // Negative height: the first stored row is the upper one. The fourth byte is alpha as
    // soon as one pixel has a non-zero one.
    Bytes dib = Header(2, -2, 32);
    // Each pixel is blue, green, red, alpha, so 10 20 30 80 reads back as 0x80302010. The second
    // pixel's zero alpha stays zero because its neighbours have made the fourth byte count as
    // alpha for the whole image.
    Append(dib, {0x10, 0x20, 0x30, 0x80, 0, 0, 0, 0, 1, 2, 3, 0xFF, 4, 5, 6, 0xFF});
    ImageResult result = DecodeDib(dib);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.At(0, 0), 0x80302010u);
    EXPECT_EQ(result.image.At(1, 0), 0x00000000u);
    EXPECT_EQ(result.image.At(0, 1), 0xFF030201u);

    // All fourth bytes zero: the image is opaque.
    Bytes opaque = Header(1, 1, 32);
    Append(opaque, {0x10, 0x20, 0x30, 0x00});
    result = DecodeDib(opaque);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.At(0, 0), 0xFF302010u);
}

TEST(BmpDecoder, BitfieldsMasksPickTheChannels) {
    // Masks after a 40-byte header: red in the low byte, blue in the third, as some writers do.
    Bytes dib = Header(1, 1, 32, 3);
    // Compression 3 puts three masks behind the header, in the order red, green, blue. The pixel
    // bytes 11 22 33 00 form 0x00332211, from which the red mask takes 0x11 and the blue one 0x33;
    // the usual layout would have given 0xFF332211 instead.
    Put32(dib, 0x000000FF);
    Put32(dib, 0x0000FF00);
    Put32(dib, 0x00FF0000);
    Append(dib, {0x11, 0x22, 0x33, 0x00});
    const ImageResult result = DecodeDib(dib);
    ASSERT_TRUE(result.ok()) << ImageErrorText(result.error);
    EXPECT_EQ(result.image.At(0, 0), 0xFF112233u);
}

TEST(BmpDecoder, FileHeaderOffsetIsHonoured) {
    Bytes dib = Header(1, 1, 24);
    Append(dib, {0, 0, 0, 0}); // a gap the file header skips
    Append(dib, {0x01, 0x02, 0x03, 0x00});
    // The 44 is where the pixels start, counted from the start of the DIB: 40 bytes of header and
    // 4 of gap. A decoder that read straight after the header would find the zeros and return
    // black.
    const Bytes file = BmpFile(dib, 44);
    const ImageResult result = DecodeBmpFile(file);
    ASSERT_TRUE(result.ok()) << ImageErrorText(result.error);
    EXPECT_EQ(result.image.At(0, 0), 0xFF030201u);
}

TEST(IconDecoder, AndMaskMakesPixelsTransparentAndCursorsKeepTheirHotSpot) {
    // 2 x 2, 4 bits: colour rows then mask rows, both bottom-up.
    Bytes dib = Header(2, 4, 4, 0, 2);
    // The header's height of 4 counts the two colour rows and the two mask rows together; the
    // picture itself is 2 high.
    Append(dib, Palette({0x000000, 0xFFFFFF}));
    Append(dib, {0x10, 0, 0, 0, 0x01, 0, 0, 0}); // lower: white black; upper: black white
    Append(dib, {0b01000000, 0, 0, 0, 0b10000000, 0, 0, 0}); // lower right and upper left clear
    // The last two numbers of the entry are the hot spot, x = 1 and y = 0; a cursor's directory
    // keeps them where an icon's has planes and bit count.
    const Bytes cursor = IconFile({{2, 2, dib, 1, 0}}, true);
    const IconFileResult result = DecodeIconFile(cursor);
    ASSERT_TRUE(result.ok()) << ImageErrorText(result.error);
    ASSERT_TRUE(result.isCursor);
    ASSERT_EQ(result.images.size(), 1u);
    const DecodedImage& image = result.images[0];
    EXPECT_EQ(image.hotSpotX, 1);
    EXPECT_TRUE(image.Masked(0, 0));
    // A masked pixel also loses its alpha, so the mask and the alpha channel tell the same story.
    EXPECT_EQ(image.At(0, 0) >> 24, 0u);
    EXPECT_FALSE(image.Masked(1, 0));
    EXPECT_EQ(image.At(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.At(0, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(image.Masked(1, 1));
}

TEST(IconDecoder, ChoosesTheExactSizeWithMostColoursElseTheNearestLarger) {
    // Fills in size and depth alone; the pixels stay empty.
    auto image = [](int size, int bits) {
        DecodedImage i;
        i.width = i.height = size;
        i.bitCount = bits;
        return i;
    };
    const std::vector<DecodedImage> images{image(32, 4), image(16, 4), image(16, 32), image(48, 8)};
    // Entries 1 and 2 both match 16 x 16, and the 32-bit one wins over the 4-bit one. For 24 the
    // nearest larger is 32, at index 0, and for 64, where nothing is large enough, the largest
    // there is, 48, at index 3.
    EXPECT_EQ(ChooseIconImage(images, 16, 16), 2u);
    EXPECT_EQ(ChooseIconImage(images, 24, 24), 0u);
    EXPECT_EQ(ChooseIconImage(images, 64, 64), 3u);
    // An empty list also answers 0, which is no valid index then, so a caller has to rule out
    // emptiness before using the result.
    EXPECT_EQ(ChooseIconImage({}, 16, 16), 0u);
}

TEST(IconDecoder, TheProgramsArtworkDecodes) {
    struct Case {
        const char* path;
        bool cursor;
        // Width and bit count of each image, in the order the decoder returns them.
        std::vector<std::pair<int, int>> sizesAndBits;
    };
    const std::vector<Case> cases{
        {"kestrune/resources/kestrune.ico", false, {{32, 32}, {16, 32}, {32, 8}, {16, 8}}},
        {"kestrune/resources/tray.ico", false, {{32, 4}, {16, 4}}},
        {"tarvello/resources/tarvello.ico", false, {{32, 4}, {16, 4}}},
        {"kestrune/resources/hand.cur", true, {{32, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const IconFileResult result = DecodeIconFile(ReadFile(SourcePath(c.path)));
        ASSERT_TRUE(result.ok()) << ImageErrorText(result.error);
        EXPECT_EQ(result.isCursor, c.cursor);
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(result.images.size(), c.sizesAndBits.size());
        for (std::size_t i = 0; i < result.images.size(); ++i) {
            EXPECT_EQ(result.images[i].width, c.sizesAndBits[i].first);
            EXPECT_EQ(result.images[i].bitCount, c.sizesAndBits[i].second);
            // Every icon is round or hand-shaped: its corner is transparent.
            EXPECT_TRUE(result.images[i].Masked(result.images[i].width - 1, 0));
        }
    }
    const IconFileResult hand = DecodeIconFile(ReadFile(SourcePath("kestrune/resources/hand.cur")));
    ASSERT_TRUE(hand.ok());
    const DecodedImage& image = hand.images[0];
    // The hot spot is on the fingertip: an opaque pixel in the top row.
    EXPECT_EQ(image.hotSpotY, 0);
    EXPECT_FALSE(image.Masked(image.hotSpotX, image.hotSpotY));

    // std::pair turns the literals into const char*, so both elements have one type although the
    // paths differ in length.
    for (auto [path, size] : {std::pair{"kestrune/resources/speaker.bmp", 16},
                              std::pair{"kestrune/resources/about.bmp", 81}}) {
        const ImageResult bmp = DecodeBmpFile(ReadFile(SourcePath(path)));
        ASSERT_TRUE(bmp.ok()) << path;
        EXPECT_EQ(bmp.image.width, size);
        EXPECT_EQ(bmp.image.height, size);
        EXPECT_EQ(bmp.image.bitCount, 8);
    }
    const ImageResult toolbar =
        DecodeBmpFile(ReadFile(SourcePath("tarvello/resources/toolbar.bmp")));
    ASSERT_TRUE(toolbar.ok());
    EXPECT_EQ(toolbar.image.width, 80);
    EXPECT_EQ(toolbar.image.height, 15);
    EXPECT_EQ(toolbar.image.bitCount, 4);
}

// Each case breaks one thing of a valid input; the decoder must refuse it with the error
// named, without reading past the bytes (the sanitizer builds check that part).
TEST(ImageDecoders, MalformedInputIsRefused) {
    // 40 bytes of header, 8 of palette and two rows padded to 4 make 56 bytes, with the pixels at
    // offset 48. The icon's DIB below has 8 mask bytes more, 64 in all, and starts at 22 in its
    // file, after a 6-byte header and one 16-byte entry.
    Bytes goodDib = Header(2, 2, 8, 0, 2);
    Append(goodDib, Palette({0x000000, 0xFFFFFF}));
    Append(goodDib, {0, 1, 0, 0, 1, 0, 0, 0});
    Bytes iconDib = Header(2, 4, 8, 0, 2);
    Append(iconDib, Palette({0x000000, 0xFFFFFF}));
    Append(iconDib, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Bytes goodIcon = IconFile({{2, 2, iconDib}}, false);

    enum class Kind { Dib, BmpFile, IconFile };
    struct Case {
        const char* name;
        Kind kind;
        std::function<Bytes()> make;
        ImageError expected;
    };
    // Overwrites one 32-bit field of the header: 0 is its size, 4 the width, 8 the height, 12
    // planes and bit count together, 16 the compression and 32 the number of colours. The inner
    // lambda captures by copy because the parameters are gone by the time the case runs.
    auto dibWith = [&](std::size_t at, std::uint32_t value) {
        return [=] {
            Bytes b = goodDib;
            PutAt32(b, at, value);
            return b;
        };
    };
    // Changes a single byte, so in a wider field the offset picks the part: 6 + 11 is the highest
    // byte of the entry's size, which 0x10 raises by 0x10000000.
    auto iconWith = [&](std::size_t at, std::uint8_t value) {
        return [=] {
            Bytes b = goodIcon;
            b[at] = value;
            return b;
        };
    };
    // Neighbouring cases mark out the order of the checks. 257 colours exceed what 8 bits can
    // index and are a bad header, while 256 are legal but need 1024 palette bytes that are not
    // there. Likewise a width of 16384 with two rows is an acceptable size with too little data.
    // The most negative height has no positive counterpart in 32 bits, so it cannot simply be
    // negated.
    const std::vector<Case> cases{
        {"empty dib", Kind::Dib, [] { return Bytes{}; }, ImageError::Truncated},
        {"header size below 40", Kind::Dib, dibWith(0, 12), ImageError::BadHeader},
        {"header longer than the data", Kind::Dib, dibWith(0, 200), ImageError::Truncated},
        {"zero width", Kind::Dib, dibWith(4, 0), ImageError::BadDimensions},
        {"negative width", Kind::Dib, dibWith(4, 0xFFFFFFFE), ImageError::BadDimensions},
        {"zero height", Kind::Dib, dibWith(8, 0), ImageError::BadDimensions},
        {"most negative height", Kind::Dib, dibWith(8, 0x80000000u), ImageError::BadDimensions},
        {"huge area", Kind::Dib, dibWith(4, 16384), ImageError::Truncated},
        {"area over the limit", Kind::Dib,
         [&] {
             // 16384 x 16384 is 268,435,456 pixels; the limit on the area must speak before the
             // missing data does, or the error would be Truncated.
             Bytes b = goodDib;
             PutAt32(b, 4, 16384);
             PutAt32(b, 8, 16384);
             return b;
         },
         ImageError::BadDimensions},
        {"two planes", Kind::Dib, dibWith(12, 2 | (8 << 16)), ImageError::BadHeader},
        {"16 bits", Kind::Dib, dibWith(12, 1 | (16 << 16)), ImageError::UnsupportedFormat},
        {"run-length compressed", Kind::Dib, dibWith(16, 1), ImageError::UnsupportedFormat},
        {"bitfields on 8 bits", Kind::Dib, dibWith(16, 3), ImageError::UnsupportedFormat},
        {"more colours than the depth holds", Kind::Dib, dibWith(32, 257), ImageError::BadHeader},
        {"palette past the end", Kind::Dib, dibWith(32, 256), ImageError::Truncated},
        {"pixels cut short", Kind::Dib, [&] { return Bytes(goodDib.begin(), goodDib.end() - 1); },
         ImageError::Truncated},
        {"bitfields masks missing", Kind::Dib, [] { return Header(1, 1, 32, 3); },
         ImageError::Truncated},
        {"file shorter than its header", Kind::BmpFile,
         [] {
             return Bytes{'B', 'M', 0};
         },
         ImageError::Truncated},
        {"file signature", Kind::BmpFile,
         [&] {
             Bytes b = BmpFile(goodDib, 48);
             b[0] = 'P';
             return b;
         },
         ImageError::BadSignature},
        {"pixel offset into the header", Kind::BmpFile,
         [&] {
             // Offset 20 falls inside the 14-byte file header and the 40-byte DIB header that
             // follows it.
             Bytes b = BmpFile(goodDib, 48);
             PutAt32(b, 10, 20);
             return b;
         },
         ImageError::BadHeader},
        {"pixel offset past the end", Kind::BmpFile,
         [&] {
             // So close to the top of 32 bits that adding 16 wraps to 0; a bounds check made on
             // such a sum would let it pass.
             Bytes b = BmpFile(goodDib, 48);
             PutAt32(b, 10, 0xFFFFFFF0u);
             return b;
         },
         ImageError::Truncated},
        {"icon directory cut", Kind::IconFile,
         [] {
             return Bytes{0, 0, 1, 0};
         },
         ImageError::Truncated},
        {"icon type 3", Kind::IconFile, iconWith(2, 3), ImageError::BadSignature},
        {"no images", Kind::IconFile, iconWith(4, 0), ImageError::BadDirectory},
        {"more entries than bytes", Kind::IconFile, iconWith(4, 200), ImageError::Truncated},
        {"entry size past the end", Kind::IconFile, iconWith(6 + 11, 0x10),
         ImageError::BadDirectory},
        {"entry offset into the directory", Kind::IconFile, iconWith(6 + 12, 4),
         ImageError::BadDirectory},
        {"entry width disagrees", Kind::IconFile, iconWith(6, 3), ImageError::BadDirectory},
        {"icon height odd", Kind::IconFile, iconWith(22 + 8, 5), ImageError::BadDimensions},
        {"icon mask missing", Kind::IconFile,
         [&] {
             // The entry's size shrinks along with the file, from 64 to 56. Left alone, it would
             // reach past the end and be refused as BadDirectory before the mask was looked for.
             Bytes b = goodIcon;
             b.resize(b.size() - 8);
             PutAt32(b, 6 + 8, static_cast<std::uint32_t>(iconDib.size() - 8));
             return b;
         },
         ImageError::Truncated},
        {"png image", Kind::IconFile,
         [&] {
             // The image starts at 22, and these four bytes open a PNG. Read as a DIB header size
             // they would be 0x474E5089, far longer than the data, so the signature has to be
             // recognised first to get this error.
             Bytes b = goodIcon;
             b[22] = 0x89;
             b[23] = 'P';
             b[24] = 'N';
             b[25] = 'G';
             return b;
         },
         ImageError::UnsupportedFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.make();
        ImageError error = ImageError::None;
        switch (c.kind) {
        case Kind::Dib:
            error = DecodeDib(bytes).error;
            break;
        case Kind::BmpFile:
            error = DecodeBmpFile(bytes).error;
            break;
        case Kind::IconFile:
            error = DecodeIconFile(bytes).error;
            break;
        }
        EXPECT_EQ(error, c.expected) << ImageErrorText(error);
    }
    // The unbroken inputs decode, so each case above fails for its own reason.
    EXPECT_TRUE(DecodeDib(goodDib).ok());
    // 48 is the header plus the two palette entries, the true start of the pixels.
    EXPECT_TRUE(DecodeBmpFile(BmpFile(goodDib, 48)).ok());
    EXPECT_TRUE(DecodeIconFile(goodIcon).ok());
}
