#include "widgets/gif_stream_reader.h"

#include "platform/base/global_memory.h"

#include <cstring>

namespace {

constexpr BYTE kExtensionIntroducer = 0x21;
constexpr BYTE kImageSeparator = 0x2C;
constexpr BYTE kTrailer = 0x3B;

constexpr BYTE kPlainTextLabel = 0x01;
constexpr BYTE kGraphicControlLabel = 0xF9;
constexpr BYTE kCommentLabel = 0xFE;
constexpr BYTE kApplicationLabel = 0xFF;

// Signature, version and logical screen descriptor.
constexpr DWORD kHeaderLength = 13;
// Introducer, label, size byte, packed byte, delay, transparent index, terminator.
constexpr DWORD kGraphicControlLength = 8;
// Introducer, label, size byte and the 11 bytes of identifier and authentication code.
constexpr DWORD kApplicationHeadLength = 14;
constexpr DWORD kCommentHeadLength = 2;
// Introducer, label, size byte and the 12 bytes of text grid and colours.
constexpr DWORD kPlainTextHeadLength = 15;
// The 10-byte image descriptor and the LZW minimum code size.
constexpr DWORD kImageHeadLength = 11;

// Size in bytes of the colour table a packed byte announces.
DWORD ColorTableSize(BYTE packed) {
    return (packed & 0x80) != 0 ? 3u << ((packed & 7) + 1) : 0;
}

bool IsRenderingBlock(GifBlockKind kind) {
    return kind == GifBlockKind::Image || kind == GifBlockKind::PlainText;
}

} // namespace

BOOL CGifStreamReader::Attach(const BYTE* input, DWORD size) {
    Detach();
    if (input == nullptr || size < kHeaderLength) {
        return FALSE;
    }
    if (std::memcmp(input, "GIF", 3) != 0 ||
        (std::memcmp(input + 3, "87a", 3) != 0 && std::memcmp(input + 3, "89a", 3) != 0)) {
        return FALSE;
    }
    const DWORD tableSize = ColorTableSize(input[10]);
    // Every cut copies the header and the whole global colour table, so an input that does
    // not hold them is refused here rather than read past later.
    if (size - kHeaderLength < tableSize) {
        return FALSE;
    }
    m_input = input;
    m_size = size;
    m_globalColorTableSize = tableSize;
    m_attached = true;
    m_screenWidth = WordAt(6);
    m_screenHeight = WordAt(8);
    Rewind();
    return TRUE;
}

void CGifStreamReader::Detach() {
    m_input = nullptr;
    m_size = 0;
    m_position = 0;
    m_globalColorTableSize = 0;
    m_screenWidth = 0;
    m_screenHeight = 0;
    m_attached = false;
}

BOOL CGifStreamReader::Rewind() {
    if (!m_attached) {
        return FALSE;
    }
    m_position = kHeaderLength + m_globalColorTableSize;
    return TRUE;
}

GifBlockKind CGifStreamReader::PeekBlockKind() const {
    if (!m_attached || m_position >= m_size) {
        return GifBlockKind::Other;
    }
    switch (m_input[m_position]) {
    case kImageSeparator:
        return GifBlockKind::Image;
    case kTrailer:
        return GifBlockKind::Trailer;
    case kExtensionIntroducer:
        break;
    default:
        return GifBlockKind::Other;
    }
    // An introducer in the last byte has no label: nothing known follows, so the walk ends.
    if (m_size - m_position < 2) {
        return GifBlockKind::Other;
    }
    switch (m_input[m_position + 1]) {
    case kApplicationLabel:
        return GifBlockKind::ApplicationExtension;
    case kCommentLabel:
        return GifBlockKind::CommentExtension;
    case kGraphicControlLabel:
        return GifBlockKind::GraphicControl;
    case kPlainTextLabel:
        return GifBlockKind::PlainText;
    default:
        return GifBlockKind::Other;
    }
}

std::int64_t CGifStreamReader::PeekBlockLength() const {
    if (!m_attached) {
        return 0;
    }
    switch (PeekBlockKind()) {
    case GifBlockKind::Other:
        return -1;
    case GifBlockKind::ApplicationExtension:
        return HeadedBlockLength(kApplicationHeadLength);
    case GifBlockKind::CommentExtension:
        return HeadedBlockLength(kCommentHeadLength);
    case GifBlockKind::GraphicControl:
        return kGraphicControlLength;
    case GifBlockKind::PlainText:
        return HeadedBlockLength(kPlainTextHeadLength);
    case GifBlockKind::Image:
        // The packed byte of the descriptor says whether a local colour table follows it.
        if (m_size - m_position <= 9) {
            return 0;
        }
        return HeadedBlockLength(kImageHeadLength + ColorTableSize(m_input[m_position + 9]));
    case GifBlockKind::Trailer:
        return 1;
    }
    return -1;
}

// A fixed head followed by a sub-block chain; 0 when the chain does not fit in the input.
std::int64_t CGifStreamReader::HeadedBlockLength(DWORD headLength) const {
    if (m_size - m_position <= headLength) {
        return 0;
    }
    const DWORD chain = SubBlocksLength(m_position + headLength);
    return chain == 0 ? 0 : static_cast<std::int64_t>(headLength) + chain;
}

DWORD CGifStreamReader::SubBlocksLength(DWORD offset) const {
    if (!m_attached) {
        return 0;
    }
    std::uint64_t at = offset;
    while (at < m_size) {
        const BYTE count = m_input[at];
        ++at;
        if (count == 0) {
            return static_cast<DWORD>(at - offset);
        }
        at += count;
    }
    return 0;
}

BOOL CGifStreamReader::SkipBlock() {
    const std::int64_t length = PeekBlockLength();
    if (length <= 0 || static_cast<std::uint64_t>(m_position) + length > m_size) {
        return FALSE;
    }
    m_position += static_cast<DWORD>(length);
    return TRUE;
}

// Passes over application and comment extensions up to the next graphic block.
bool CGifStreamReader::FindGraphicBlock() {
    for (;;) {
        const GifBlockKind kind = PeekBlockKind();
        if (kind == GifBlockKind::ApplicationExtension || kind == GifBlockKind::CommentExtension) {
            if (!SkipBlock()) {
                return false;
            }
            continue;
        }
        return kind == GifBlockKind::GraphicControl || IsRenderingBlock(kind);
    }
}

// From just past a graphic control extension to the image or plain text it governs.
bool CGifStreamReader::WalkToRenderingBlock() {
    for (;;) {
        const GifBlockKind kind = PeekBlockKind();
        if (IsRenderingBlock(kind)) {
            return true;
        }
        if (kind == GifBlockKind::Other || kind == GifBlockKind::Trailer || !SkipBlock()) {
            return false;
        }
    }
}

BOOL CGifStreamReader::SkipGraphicBlock() {
    if (!m_attached || !FindGraphicBlock() || PeekBlockLength() <= 0) {
        return FALSE;
    }
    if (PeekBlockKind() == GifBlockKind::GraphicControl &&
        (!SkipBlock() || !WalkToRenderingBlock())) {
        return FALSE;
    }
    return SkipBlock();
}

int CGifStreamReader::CountGraphicBlocks() {
    if (!Rewind()) {
        return 0;
    }
    int count = 0;
    while (SkipGraphicBlock()) {
        ++count;
    }
    return count;
}

std::optional<GifFrameCut> CGifStreamReader::TakeGraphicBlock() {
    if (!m_attached || !FindGraphicBlock()) {
        return std::nullopt;
    }
    const DWORD start = m_position;
    if (PeekBlockLength() <= 0) {
        return std::nullopt;
    }
    DWORD delay = GifFrameCut::kNoDelay;
    DWORD disposal = 0;
    if (PeekBlockKind() == GifBlockKind::GraphicControl) {
        // Skipped before it is read: the skip is what proves its eight bytes are there.
        if (!SkipBlock()) {
            return std::nullopt;
        }
        delay = WordAt(start + 4);
        disposal = (m_input[start + 3] >> 2) & 7;
        if (!WalkToRenderingBlock()) {
            return std::nullopt;
        }
    }
    const DWORD renderingAt = m_position;
    const bool isImage = PeekBlockKind() == GifBlockKind::Image;
    if (!SkipBlock()) {
        return std::nullopt;
    }

    const DWORD spanLength = m_position - start;
    const std::uint64_t blobLength =
        std::uint64_t{kHeaderLength} + m_globalColorTableSize + spanLength + 1;
    if (blobLength > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    HGLOBAL blob = GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(blobLength));
    if (blob == nullptr) {
        return std::nullopt;
    }
    auto* bytes = static_cast<BYTE*>(blob);
    const DWORD headLength = kHeaderLength + m_globalColorTableSize;
    std::memcpy(bytes, m_input, headLength);
    std::memcpy(bytes + headLength, m_input + start, spanLength);
    bytes[headLength + spanLength] = kTrailer;

    GifFrameCut cut(blob, static_cast<DWORD>(blobLength));
    cut.delay = delay;
    cut.disposal = disposal;
    // A plain text block carries no frame size or position of its own that the reader reads:
    // its cut keeps zeros there.
    if (isImage) {
        cut.left = WordAt(renderingAt + 1);
        cut.top = WordAt(renderingAt + 3);
        cut.width = WordAt(renderingAt + 5);
        cut.height = WordAt(renderingAt + 7);
    }
    return cut;
}

WORD CGifStreamReader::WordAt(DWORD offset) const {
    return static_cast<WORD>(m_input[offset] | (m_input[offset + 1] << 8));
}
