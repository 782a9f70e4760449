#include "tests/widgets/fuzz/gif_reader_check.h"

#include "tests/widgets/giflib_memory.h"
#include "widgets/gif_stream_reader.h"

#include <cstring>
#include <optional>

namespace {

// Pixel count up to which giflib is asked to decode a cut; larger frames are only opened, so
// a fuzzed 65535 x 65535 descriptor cannot make the check allocate gigabytes.
constexpr std::uint64_t kDecodePixelLimit = 1u << 18;

bool LooksLikeGif(const std::uint8_t* data, std::size_t size) {
    if (size < 13 || std::memcmp(data, "GIF", 3) != 0 ||
        (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0)) {
        return false;
    }
    const std::size_t table = (data[10] & 0x80) != 0 ? 3u << ((data[10] & 7) + 1) : 0;
    return size >= 13 + table;
}

bool SameFrame(const GifFrameCut& a, const GifFrameCut& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
           a.delay == b.delay && a.disposal == b.disposal;
}

// The cut read back by the reader itself: one graphic block, the same numbers, the same bytes.
std::string CheckCutsToItself(const GifFrameCut& cut) {
    CGifStreamReader again;
    if (!again.Attach(cut.Bytes(), cut.BlobLength())) {
        return "a cut is not a GIF";
    }
    if (again.CountGraphicBlocks() != 1) {
        return "a cut does not hold exactly one graphic block";
    }
    again.Rewind();
    std::optional<GifFrameCut> inner = again.TakeGraphicBlock();
    if (!inner || inner->BlobLength() != cut.BlobLength() ||
        std::memcmp(inner->Bytes(), cut.Bytes(), cut.BlobLength()) != 0 ||
        !SameFrame(*inner, cut)) {
        return "a cut does not cut to itself";
    }
    if (again.PeekBlockKind() != GifBlockKind::Trailer ||
        again.Position() + 1 != cut.BlobLength()) {
        return "a cut does not end with its trailer";
    }
    return {};
}

// The reader takes the heads of the extensions it knows as fixed in size and never reads their
// size bytes; giflib follows the size bytes. The two can only agree on a cut whose heads say
// the sizes the format gives them.
bool HasStandardHeads(const GifFrameCut& cut) {
    CGifStreamReader walk;
    walk.Attach(cut.Bytes(), cut.BlobLength());
    for (;;) {
        const GifBlockKind kind = walk.PeekBlockKind();
        const DWORD at = walk.Position() + 2;
        const BYTE sizeByte = at < cut.BlobLength() ? cut.Bytes()[at] : 0;
        if ((kind == GifBlockKind::GraphicControl && sizeByte != 4) ||
            (kind == GifBlockKind::ApplicationExtension && sizeByte != 11) ||
            (kind == GifBlockKind::PlainText && sizeByte != 12)) {
            return false;
        }
        if (kind == GifBlockKind::Trailer || !walk.SkipBlock()) {
            return true;
        }
    }
}

// giflib's view: it must accept the header and colour table; where it also decodes the
// frame (it checks the LZW data, which the reader never looks at) and the heads are standard,
// it must see one image at the frame's place, or none for a plain text block.
std::string CheckWithGiflib(const GifFrameCut& cut, const CGifStreamReader& reader) {
    giflib_memory::Source source{cut.Bytes(), cut.BlobLength(), 0};
    giflib_memory::GifPtr gif = giflib_memory::Open(source);
    if (!gif) {
        return "giflib refuses the header of a cut";
    }
    if (static_cast<DWORD>(gif->SWidth) != reader.ScreenWidth() ||
        static_cast<DWORD>(gif->SHeight) != reader.ScreenHeight()) {
        return "giflib reads another screen size";
    }
    if (std::uint64_t{cut.width} * cut.height > kDecodePixelLimit || !HasStandardHeads(cut) ||
        DGifSlurp(gif.get()) != GIF_OK) {
        return {};
    }
    if (gif->ImageCount > 1) {
        return "giflib finds more than one image in a cut";
    }
    if (gif->ImageCount == 1) {
        const GifImageDesc& desc = gif->SavedImages[0].ImageDesc;
        if (static_cast<DWORD>(desc.Left) != cut.left || static_cast<DWORD>(desc.Top) != cut.top ||
            static_cast<DWORD>(desc.Width) != cut.width ||
            static_cast<DWORD>(desc.Height) != cut.height) {
            return "giflib places the image elsewhere";
        }
    }
    return {};
}

std::string CheckCut(const GifFrameCut& cut, const std::uint8_t* data, DWORD tableSize,
                     DWORD spanFloor, DWORD spanEnd, const CGifStreamReader& reader) {
    const DWORD head = 13 + tableSize;
    if (cut.Bytes() == nullptr || cut.BlobLength() < head + 2) {
        return "a cut is too short to hold a block";
    }
    // 14 + G + S: the span is what the walk just passed over, and lies inside the input.
    const DWORD span = cut.BlobLength() - head - 1;
    if (span > spanEnd - spanFloor) {
        return "a cut's span reaches back before the walk's last position";
    }
    if (std::memcmp(cut.Bytes(), data, head) != 0 ||
        std::memcmp(cut.Bytes() + head, data + spanEnd - span, span) != 0 ||
        cut.Bytes()[cut.BlobLength() - 1] != 0x3B) {
        return "a cut is not header, span and trailer";
    }
    if (cut.disposal > 7) {
        return "disposal out of range";
    }
    std::string broken = CheckCutsToItself(cut);
    return broken.empty() ? CheckWithGiflib(cut, reader) : broken;
}

} // namespace

std::string CheckGifReader(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) {
        return {};
    }
    CGifStreamReader reader;
    const BOOL attached = reader.Attach(data, static_cast<DWORD>(size));
    if ((attached != FALSE) != LooksLikeGif(data, size)) {
        return "recognition disagrees with the header";
    }
    if (!attached) {
        return reader.CountGraphicBlocks() == 0 && !reader.TakeGraphicBlock()
                   ? std::string()
                   : "a refused input still walks";
    }
    const int count = reader.CountGraphicBlocks();
    if (reader.CountGraphicBlocks() != count || reader.Position() > size) {
        return "counting is not repeatable";
    }
    reader.Rewind();
    int taken = 0;
    DWORD before = reader.Position();
    while (std::optional<GifFrameCut> cut = reader.TakeGraphicBlock()) {
        ++taken;
        const DWORD after = reader.Position();
        if (after <= before || after > size) {
            return "the walk does not move forward inside the input";
        }
        std::string broken =
            CheckCut(*cut, data, reader.GlobalColorTableSize(), before, after, reader);
        if (!broken.empty()) {
            return broken;
        }
        before = after;
    }
    if (taken != count) {
        return "the number of cuts differs from the count";
    }
    return {};
}
