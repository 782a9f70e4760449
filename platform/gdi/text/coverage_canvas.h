#pragma once

// Where the glyphs of one run are put together before they reach the sink: overlapping glyph
// edges (a simulated bold, an italic overhang, an underline under a descender) combine by
// taking the larger coverage, so no pixel is blended twice, and the sink then gets each row as
// runs of covered pixels only.

#include "platform/base/win_types.h"
#include "platform/gdi/text/glyph_sink.h"

#include <cstdint>
#include <vector>

class CoverageCanvas {
public:
    // The canvas covers [left, right) x [top, bottom) in the sink's coordinates.
    CoverageCanvas(int left, int top, int right, int bottom);

    void Put(int x, int y, const std::uint8_t* coverage, int count);
    void Fill(int left, int top, int right, int bottom);
    void Emit(IGlyphSink& sink, COLORREF colour) const;

private:
    int m_left;
    int m_top;
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_cells;
};
