/*
 * Loads small GIFs and a bitmap as pictures, draws them on red canvases and compares the result
 * with drawings made of characters. Image and Gif build the encoded bytes, and CheckArt turns the
 * expected characters back into colours for the canvas to check. The render tests share
 * SmallPicture and kSmallArt, which have to change together. The refusal tests damage a good file
 * at fixed offsets, so they depend on its four-colour global table and its single control block.
 */
#include "gif_fixtures.h"
#include "picture_loading.h"
#include "tests/platform/gdi/canvas.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using gif_fixtures::Bytes;
using gif_fixtures::GifLayout;
using gif_fixtures::ImageLayout;

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);

// Pictures as rows of characters: '.' transparent (the red underneath shows), 'K' black,
// 'W' white, 'B' blue, 'G' green, 'Y' yellow, 'C' cyan. The global table of the fixtures is
// black, white, blue, green.
COLORREF ColourOf(char c) {
    static const std::map<char, COLORREF> colours{{'.', kRed},  {'K', kBlack}, {'W', kWhite},
                                                  {'B', kBlue}, {'G', kGreen}, {'Y', kYellow},
                                                  {'C', kCyan}};
    // A character missing from the map throws, so a typing slip in a drawing fails the test
    // instead of passing as some colour.
    return colours.at(c);
}

using Art = std::vector<std::string>;

// Takes the width from the first row, so there must be at least one row and all rows must be
// equally long. The control block stays on by default, even for an opaque image.
ImageLayout Image(const std::vector<std::vector<int>>& rows, int transparentIndex = -1) {
    ImageLayout image;
    image.height = static_cast<int>(rows.size());
    image.width = static_cast<int>(rows[0].size());
    for (const auto& row : rows) {
        image.indices.insert(image.indices.end(), row.begin(), row.end());
    }
    image.transparentIndex = transparentIndex;
    return image;
}

// Returns empty bytes if encoding fails.
Bytes Gif(std::vector<ImageLayout> images, int screenWidth = 8, int screenHeight = 8) {
    GifLayout layout;
    layout.screenWidth = screenWidth;
    layout.screenHeight = screenHeight;
    layout.images = std::move(images);
    return gif_fixtures::Encode(layout);
}

// The little picture most render cases use: 3 x 2, white transparent.
Bytes SmallPicture() {
    return Gif({Image({{0, 1, 2}, {3, 2, 1}}, 1)});
}
// SmallPicture with its index 1 pixels shown as '.': indices 0 1 2 over 3 2 1 become K . B over G
// B .
const Art kSmallArt{"K.B", "GB."};

// Expects red everywhere outside the art, so a pixel drawn beyond the destination rectangle fails
// too. The canvas must start out red, and the rows of the art must be equally long.
std::string CheckArt(const Canvas& canvas, const std::string& name, const Art& art, int left = 0,
                     int top = 0) {
    return canvas.Check(name, [&](int x, int y) {
        const int u = x - left;
        const int v = y - top;
        if (v < 0 || u < 0 || v >= static_cast<int>(art.size()) ||
            u >= static_cast<int>(art[0].size())) {
            return kRed;
        }
        return ColourOf(art[static_cast<std::size_t>(v)][static_cast<std::size_t>(u)]);
    });
}

struct DecodeCase {
    const char* name;
    Bytes gif;
    Art art;
};

std::vector<DecodeCase> DecodeCases() {
    // The 3 x 2 frame at (4, 5) still fits the 8 x 8 screen. Its place must not show in the loaded
    // picture, which covers the frame alone.
    ImageLayout offset = Image({{2, 3, 2}, {3, 2, 3}});
    offset.left = 4;
    offset.top = 5;
    // Nine rows bring in all four passes. Row 8 is stored second, so a decoder that ignored the
    // flag would show KB right under KW.
    ImageLayout interlaced =
        Image({{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 2}});
    interlaced.interlaced = true;
    // Index 0 is yellow here but black in the global table, so using the wrong table shows at
    // once. Index 1 is transparent.
    ImageLayout local = Image({{0, 1, 0}, {1, 1, 0}}, 1);
    local.localTable = {{255, 255, 0}, {0, 0, 0}};
    ImageLayout noControl = Image({{1, 0}});
    noControl.withControl = false;
    return {
        {"opaque", Gif({Image({{0, 1, 2}, {3, 2, 1}})}), {"KWB", "GBW"}},
        {"transparent index", SmallPicture(), kSmallArt},
        {"frame smaller than the screen, at its own size", Gif({offset}), {"BGB", "GBG"}},
        {"interlaced rows put in order",
         Gif({interlaced}),
         {"KW", "WB", "BG", "GK", "KK", "WW", "BB", "GG", "KB"}},
        {"local table instead of the global one", Gif({local}), {"Y.Y", "..Y"}},
        {"image without control block", Gif({noControl}), {"WK"}},
        {"only the first image", Gif({Image({{3}}), Image({{2, 2}})}), {"G"}},
    };
}

TEST(GifPictures, DecodeToTheFirstImageAtItsOwnSize) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.gif.empty());
        PicturePtr picture;
        ASSERT_EQ(LoadPicture(c.gif, picture), S_OK);
        const int width = static_cast<int>(c.art[0].size());
        const int height = static_cast<int>(c.art.size());
        OLE_XSIZE_HIMETRIC hmWidth = 0;
        OLE_YSIZE_HIMETRIC hmHeight = 0;
        picture->get_Width(&hmWidth);
        picture->get_Height(&hmHeight);
        // Adding 48, half of 96, rounds to the nearest unit: 3 pixels give 7668 / 96 = 79 and 2
        // pixels give 5128 / 96 = 53.
        EXPECT_EQ(hmWidth, (width * 2540 + 48) / 96);
        EXPECT_EQ(hmHeight, (height * 2540 + 48) / 96);
        // The canvas is one pixel larger on every side, so drawing past an edge would spoil the
        // red border.
        Canvas canvas(width + 2, height + 2, kRed);
        ASSERT_EQ(RenderUpright(*picture, canvas.Dc(), 1, 1, width, height), S_OK);
        EXPECT_EQ(CheckArt(canvas, "decode", c.art, 1, 1), "");
    }
}

// Nearest pixel: destination pixel x of a picture w wide drawn cx wide shows source column
// x * w / cx (rounded down), likewise for rows.
TEST(GifPictures, RenderScalesToTheDestinationByNearestPixel) {
    PicturePtr picture = LoadPicture(SmallPicture());
    ASSERT_TRUE(picture);
    // Covers the original size, a whole multiple, an uneven enlargement, two reductions and a
    // stretch of the height alone.
    const struct {
        int cx;
        int cy;
    } sizes[] = {{3, 2}, {6, 4}, {7, 5}, {2, 1}, {1, 1}, {3, 9}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        Canvas canvas(size.cx + 2, size.cy + 2, kRed);
        ASSERT_EQ(RenderUpright(*picture, canvas.Dc(), 1, 1, size.cx, size.cy), S_OK);
        Art scaled;
        for (int y = 0; y < size.cy; ++y) {
            std::string row;
            for (int x = 0; x < size.cx; ++x) {
                // At 7 wide the source columns are 0 0 0 1 1 2 2, so the top row reads KKK..BB; at
                // 5 high the source rows are 0 0 0 1 1.
                row += kSmallArt[static_cast<std::size_t>(y * 2 / size.cy)]
                                [static_cast<std::size_t>(x * 3 / size.cx)];
            }
            scaled.push_back(row);
        }
        EXPECT_EQ(CheckArt(canvas, "scaled", scaled, 1, 1), "");
    }
}

// Source rectangles in HIMETRIC with y upwards from the bottom edge: the picture is 79 x 53
// units (3 x 2 pixels), a pixel 26.46 units.
TEST(GifPictures, RenderTakesItsSourceInThePicturesUpwardUnits) {
    PicturePtr picture = LoadPicture(SmallPicture());
    ASSERT_TRUE(picture);
    // The signs give the direction: ySrc 53 with cySrc -53 starts at the top edge and runs down,
    // while 0 with 53 starts at the bottom and flips the picture. One pixel is about 26 units and
    // two are 53. In the last case the source runs from 53 to 106, past the right edge at 79, so
    // its second column has nothing to draw.
    const struct {
        const char* name;
        LONG xSrc, ySrc, cxSrc, cySrc;
        int cx, cy;
        Art art;
    } cases[] = {
        {"upright", 0, 53, 79, -53, 3, 2, kSmallArt},
        {"upside down", 0, 0, 79, 53, 3, 2, {"GB.", "K.B"}},
        {"mirrored", 79, 53, -79, -53, 3, 2, {"B.K", ".BG"}},
        {"right two columns of the top row", 26, 53, 53, -26, 2, 1, {".B"}},
        {"bottom row stretched", 0, 26, 79, -26, 6, 2, {"GGBB..", "GGBB.."}},
        {"partly outside the picture draws nothing there", 53, 53, 53, -53, 2, 2, {"B.", ".."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(c.cx + 2, c.cy + 2, kRed);
        ASSERT_EQ(picture->Render(canvas.Dc(), 1, 1, c.cx, c.cy, c.xSrc, c.ySrc, c.cxSrc, c.cySrc,
                                  nullptr),
                  S_OK);
        EXPECT_EQ(CheckArt(canvas, "source", c.art, 1, 1), "");
    }
}

TEST(GifPictures, RenderIsClippedToTheTarget) {
    PicturePtr picture = LoadPicture(SmallPicture());
    ASSERT_TRUE(picture);
    Canvas canvas(2, 1, kRed);
    // Starting at x = -1 drops column K, and the one-row canvas drops the lower row, which leaves
    // the transparent pixel and B.
    ASSERT_EQ(RenderUpright(*picture, canvas.Dc(), -1, 0, 3, 2), S_OK);
    EXPECT_EQ(CheckArt(canvas, "clipped", {".B"}), "");
}

TEST(GifPictures, RenderRefusesEmptyRectanglesAndBadContexts) {
    PicturePtr picture = LoadPicture(SmallPicture());
    ASSERT_TRUE(picture);
    Canvas canvas(4, 4, kRed);
    // A destination size must be positive, so both zero and a negative value are refused.
    EXPECT_EQ(picture->Render(canvas.Dc(), 0, 0, 0, 2, 0, 53, 79, -53, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(canvas.Dc(), 0, 0, 3, -2, 0, 53, 79, -53, nullptr), E_INVALIDARG);
    // A source extent must not be zero, but either sign is allowed, as the flipped draw that
    // succeeds further down shows.
    EXPECT_EQ(picture->Render(canvas.Dc(), 0, 0, 3, 2, 0, 53, 0, -53, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(canvas.Dc(), 0, 0, 3, 2, 0, 53, 79, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(nullptr, 0, 0, 3, 2, 0, 53, 79, -53, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(canvas.Dc(), 0, 0, 3, 2, 0, 0, 79, 53, nullptr), S_OK);
    EXPECT_EQ(picture->get_Width(nullptr), E_POINTER);
}

// Byte 10 holds the screen descriptor's flags, and its top bit announces a global table. The 12
// table bytes after the 13-byte header go as well, or they would be read as blocks. This fits a
// four-colour table and no other size.
Bytes WithoutGlobalTable(Bytes gif) {
    gif[10] &= 0x7F;
    gif.erase(gif.begin() + 13, gif.begin() + 13 + 12);
    return gif;
}

// The image descriptor of a Gif() with one control block: header, 4-colour table, control.
constexpr std::size_t kImageAt = 13 + 12 + 8;

// Overwrites bytes without changing the length, so at plus the patch must stay inside the file.
// The GIF is taken by value, which leaves the caller's copy intact for the next case.
Bytes Patched(Bytes gif, std::size_t at, std::vector<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), gif.begin() + static_cast<std::ptrdiff_t>(at));
    return gif;
}

TEST(GifPictures, RefuseWhatTheyCannotDecodeWithAnError) {
    const Bytes good = SmallPicture();
    // 0x2C starts an image descriptor. Checking it at offset 33 makes sure the patches below hit
    // the fields they are meant for.
    ASSERT_EQ(good[kImageAt], 0x2C);
    // The first data sub-block kept whole in length, its codes all ones: a code the table
    // does not hold yet.
    Bytes garbledData = good;
    // The descriptor takes 10 bytes and the minimum code size one, so the first sub-block's length
    // is at +11 and its data starts at +12.
    const std::size_t dataSize = garbledData[kImageAt + 11];
    ASSERT_GT(dataSize, 0u);
    // With four colours the codes start at 3 bits, so all ones read as 7, while 4 and 5 are the
    // clear and end codes and 6 is the first free entry.
    std::fill_n(garbledData.begin() + static_cast<std::ptrdiff_t>(kImageAt + 12), dataSize, 0xFF);
    // 25 bytes are the 13-byte header and the 12-byte table, which stops just before the control
    // block.
    Bytes headerOnly(good.begin(), good.begin() + 25);
    Bytes trailerOnly = headerOnly;
    trailerOnly.push_back(0x3B);
    Bytes plainTextOnly = headerOnly;
    // A plain text extension with its 12-byte header, one sub-block holding 'x', the terminator
    // and the trailer: a well-formed file with no image in it.
    const Bytes plainText{0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0, 1, 'x', 0, 0x3B};
    plainTextOnly.insert(plainTextOnly.end(), plainText.begin(), plainText.end());
    const std::string text = "not a picture at all";
    // Width and height sit at +5 and +7 of the descriptor, so the four 0xFF bytes make it 65535 x
    // 65535. The version digits start at byte 3, after "GIF".
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", Bytes(good.begin(), good.begin() + 6)},
        {"another format", Bytes(text.begin(), text.end())},
        {"unknown GIF version", Patched(good, 3, {'9', '0', 'a'})},
        {"no block after the header", headerOnly},
        {"no image", trailerOnly},
        {"plain text instead of an image", plainTextOnly},
        {"unknown block", Patched(good, kImageAt, {0x00})},
        {"zero width", Patched(good, kImageAt + 5, {0, 0})},
        {"larger than the loader takes", Patched(good, kImageAt + 5, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"no colour table", WithoutGlobalTable(good)},
        {"codes outside the table", garbledData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PicturePtr picture;
        const HRESULT result = LoadPicture(c.bytes, picture);
        EXPECT_TRUE(FAILED(result));
        EXPECT_EQ(result, CTL_E_INVALIDPICTURE);
        EXPECT_EQ(picture, nullptr);
    }
}

// Every prefix that ends before the image's last data sub-block is refused; the image is
// complete once its terminator is read, so only the trailer may be missing.
TEST(GifPictures, RefuseEveryCutShortImage) {
    const Bytes good = Gif(
        {Image({{0, 1, 2, 3, 0, 1, 2, 3}, {3, 2, 1, 0, 3, 2, 1, 0}, {1, 1, 2, 2, 3, 3, 0, 0}})});
    ASSERT_EQ(good.back(), 0x3B);
    // Leaves out the trailer. The longest prefix refused in the loop therefore lacks the image's
    // terminator as well, while the file without its trailer alone has to load at the end.
    const std::size_t imageEnd = good.size() - 1;
    for (std::size_t length = 0; length < imageEnd; ++length) {
        PicturePtr picture;
        EXPECT_EQ(
            LoadPicture(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)),
                        picture),
            CTL_E_INVALIDPICTURE)
            << length << " of " << good.size() << " bytes";
        EXPECT_EQ(picture, nullptr);
    }
    PicturePtr picture;
    EXPECT_EQ(LoadPicture(Bytes(good.begin(), good.end() - 1), picture), S_OK);
}

// A 2 x 2 bitmap file of 24 bits, rows bottom-up and padded to 4 bytes: blue, white on top,
// green, black below.
Bytes SmallBitmapFile() {
    // 70 bytes in all: 14 of file header, 40 of info header and 16 of pixels, which start at
    // offset 54.
    Bytes file{'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
               2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
               0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    // Colours are stored blue, green, red. Two pixels take 6 bytes, so 2 of padding complete each
    // row of 8.
    const Bytes rows{0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

TEST(OleLoadPicture, LoadsBitmapFilesOpaque) {
    PicturePtr picture;
    ASSERT_EQ(LoadPicture(SmallBitmapFile(), picture), S_OK);
    OLE_XSIZE_HIMETRIC width = 0;
    picture->get_Width(&width);
    EXPECT_EQ(width, 53);
    Canvas canvas(4, 4, kRed);
    // Twice the size in both directions, so each source pixel covers a 2 x 2 block.
    ASSERT_EQ(RenderUpright(*picture, canvas.Dc(), 0, 0, 4, 4), S_OK);
    EXPECT_EQ(CheckArt(canvas, "bitmap", {"BBWW", "BBWW", "GGKK", "GGKK"}), "");

    Bytes cut = SmallBitmapFile();
    // Keeps the headers and 6 of the 16 pixel bytes, so the upper row is missing altogether.
    cut.resize(60);
    EXPECT_EQ(LoadPicture(cut, picture), CTL_E_INVALIDPICTURE);
}

TEST(OleLoadPicture, ReadsTheGivenSizeFromTheStreamsPosition) {
    const Bytes gif = SmallPicture();
    // Bytes on both sides of the GIF show that the loader starts at the stream's position and
    // stops after the given size.
    Bytes padded{'j', 'u', 'n', 'k', '!'};
    padded.insert(padded.end(), gif.begin(), gif.end());
    padded.insert(padded.end(), {'m', 'o', 'r', 'e'});
    IStream* raw = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith(padded), TRUE, &raw), S_OK);
    StreamPtr stream(raw);

    ASSERT_EQ(stream->Seek(5, STREAM_SEEK_SET, nullptr), S_OK);
    IPicture* picture = nullptr;
    ASSERT_EQ(OleLoadPicture(stream.get(), static_cast<LONG>(gif.size()), FALSE, IID_IPicture,
                             reinterpret_cast<LPVOID*>(&picture)),
              S_OK);
    picture->Release();
    std::uint64_t position = 0;
    stream->Seek(0, STREAM_SEEK_CUR, &position);
    // The position must end right behind the GIF, with the four bytes after it unread.
    EXPECT_EQ(position, 5 + gif.size());

    ASSERT_EQ(stream->Seek(5, STREAM_SEEK_SET, nullptr), S_OK);
    // 20 bytes end inside the colour table, which runs from byte 13 to 24.
    EXPECT_EQ(
        OleLoadPicture(stream.get(), 20, FALSE, IID_IPicture, reinterpret_cast<LPVOID*>(&picture)),
        CTL_E_INVALIDPICTURE)
        << "a size that cuts the image short";
    // The variable still held the address of the released picture, so null here shows that the
    // failed call cleared it.
    EXPECT_EQ(picture, nullptr);
}

TEST(OleLoadPicture, ChecksItsArgumentsAndTheInterfaceAskedFor) {
    IStream* raw = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith(SmallPicture()), TRUE, &raw), S_OK);
    StreamPtr stream(raw);
    // A marker that is not null, so the check after the first call proves that the pointer was
    // reset.
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &object), E_POINTER);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(OleLoadPicture(stream.get(), 0, FALSE, IID_IPicture, nullptr), E_POINTER);
    EXPECT_EQ(OleLoadPicture(stream.get(), -1, FALSE, IID_IPicture, &object), E_INVALIDARG);
    // No seek follows, so the load below also needs the refused calls to have left the stream at
    // its start.
    EXPECT_EQ(OleLoadPicture(stream.get(), 0, FALSE, IID_IStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    // Size 0 reads the rest of the stream.
    ASSERT_EQ(OleLoadPicture(stream.get(), 0, TRUE, IID_IUnknown, &object), S_OK);
    auto* unknown = static_cast<IUnknown*>(object);
    void* asPicture = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IPicture, &asPicture), S_OK);
    // The load and QueryInterface each hold a reference to the same object: the first release
    // leaves 1 and the second leaves 0.
    EXPECT_EQ(unknown->Release(), 1u);
    EXPECT_EQ(static_cast<IPicture*>(asPicture)->Release(), 0u);
}

} // namespace
