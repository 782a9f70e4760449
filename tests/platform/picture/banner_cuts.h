/*
 * Walks the banner's GIF with one reader, first counting and rewinding, then taking frames until
 * none is left, and returns a copy of each in stream order.
 */
#pragma once

// The banner's frames cut by the GIF stream reader, as the animated banner cuts them.

#include "gif_fixtures.h"
#include "widgets/gif_stream_reader.h"

#include <vector>

struct BannerCut {
    gif_fixtures::Bytes bytes;
    GifFrameCut numbers;
};

inline std::vector<BannerCut> CutBanner(const gif_fixtures::Bytes& banner) {
    std::vector<BannerCut> cuts;
    CGifStreamReader reader;
    // A refused banner gives an empty list, so callers check the size.
    if (!reader.Attach(banner.data(), static_cast<DWORD>(banner.size()))) {
        return cuts;
    }
    reader.CountGraphicBlocks();
    reader.Rewind();
    while (std::optional<GifFrameCut> cut = reader.TakeGraphicBlock()) {
        BannerCut kept;
        // Copied because the reader ends with this function.
        kept.bytes.assign(cut->Bytes(), cut->Bytes() + cut->BlobLength());
        kept.numbers.width = cut->width;
        kept.numbers.height = cut->height;
        kept.numbers.left = cut->left;
        kept.numbers.top = cut->top;
        kept.numbers.delay = cut->delay;
        kept.numbers.disposal = cut->disposal;
        cuts.push_back(std::move(kept));
    }
    return cuts;
}
