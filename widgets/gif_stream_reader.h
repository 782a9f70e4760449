#pragma once

#include "platform/base/win_types.h"
#include "widgets/gif_block_kind.h"
#include "widgets/gif_frame_cut.h"

#include <cstdint>
#include <optional>

// Walks the blocks of a GIF (87a or 89a) held in memory and cuts each graphic block into a
// standalone GIF that a still-picture decoder can load on its own. It never decodes pixels and
// never touches LZW data; it trusts the fixed sizes of the extension heads it knows instead of
// reading their size bytes, and it never reads outside the input, whatever the input holds.
//
// Input that is too short to hold its own header and global colour table is not taken as a
// GIF, and an extension introducer in the last byte (its label missing) is an unknown block
// that ends the walk.
//
// Typical use: Attach, CountGraphicBlocks, then Rewind and TakeGraphicBlock until it returns
// nothing. Every call other than Attach fails (FALSE, 0 or nothing) while no input is attached.
class CGifStreamReader {
public:
    // The input is not copied: the caller keeps it alive and unchanged while it is attached.
    // TRUE when it is a GIF; then the reader is rewound to the first block. Otherwise the
    // reader is left detached.
    BOOL Attach(const BYTE* input, DWORD size);
    void Detach();
    BOOL IsAttached() const { return m_attached ? TRUE : FALSE; }

    // Moves to the first block after the header, screen descriptor and global colour table.
    BOOL Rewind();

    GifBlockKind PeekBlockKind() const;
    // Length of the block at the read position from its first byte; -1 for an Other block and
    // 0 for a block whose sub-blocks run past the end of the input.
    std::int64_t PeekBlockLength() const;
    // Length of the sub-block chain at the offset, terminator included; 0 when the chain runs
    // past the end of the input.
    DWORD SubBlocksLength(DWORD offset) const;

    BOOL SkipBlock();
    BOOL SkipGraphicBlock();
    // Rewinds, then counts the graphic blocks that can be skipped one after another.
    int CountGraphicBlocks();
    // Cuts the next graphic block and moves past it; nothing at the end of the walk, on
    // malformed data or when the blob cannot be allocated. A failed call leaves the read
    // position where the walk stopped.
    std::optional<GifFrameCut> TakeGraphicBlock();

    DWORD ScreenWidth() const { return m_screenWidth; }
    DWORD ScreenHeight() const { return m_screenHeight; }
    DWORD GlobalColorTableSize() const { return m_globalColorTableSize; }
    DWORD Position() const { return m_position; }

private:
    std::int64_t HeadedBlockLength(DWORD headLength) const;
    bool FindGraphicBlock();
    bool WalkToRenderingBlock();
    WORD WordAt(DWORD offset) const;

    const BYTE* m_input = nullptr;
    DWORD m_size = 0;
    DWORD m_position = 0;
    DWORD m_globalColorTableSize = 0;
    DWORD m_screenWidth = 0;
    DWORD m_screenHeight = 0;
    bool m_attached = false;
};
