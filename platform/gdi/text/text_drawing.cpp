/*
 * Draws text that has already been laid out, taking positions from the layout without measuring
 * again. Glyphs and underlines go through the same sink, which trims coverage to the layout's
 * rectangle when clipping is on.
 */
#include "platform/gdi/text/text_layout.h"

#include <algorithm>

namespace {

// Passes on only the coverage inside a rectangle.
class ClippingSink final : public IGlyphSink {
public:
    ClippingSink(IGlyphSink& target, const RECT& clip) : m_target(target), m_clip(clip) {}

    void BlendCoverage(int x, int y, const std::uint8_t* coverage, int count,
                       COLORREF colour) override {
        if (y < m_clip.top || y >= m_clip.bottom) {
            return;
        }
        // Ten pixels at x 8 against a clip from 10 to 15 become five pixels at 10, read from
        // coverage + 2.
        const int first = std::max(x, static_cast<int>(m_clip.left));
        const int last = std::min(x + count, static_cast<int>(m_clip.right));
        if (first < last) {
            m_target.BlendCoverage(first, y, coverage + (first - x), last - first, colour);
        }
    }

private:
    IGlyphSink& m_target;
    RECT m_clip;
};

} // namespace

void DrawTextLayout(const FontFace& face, IGlyphSink& sink, const TextLayout& layout,
                    COLORREF colour) {
    ClippingSink clipping(sink, layout.clipRect);
    IGlyphSink& target = layout.clipped ? static_cast<IGlyphSink&>(clipping) : sink;
    const int ascent = face.Metrics().ascent;
    for (const LaidLine& line : layout.lines) {
        // Text and underline are tested separately because DT_PREFIXONLY leaves the text empty but
        // keeps the underline.
        if (!line.text.empty()) {
            face.Draw(target, line.x, line.y + ascent, line.text, colour);
        }
        if (line.hasUnderline) {
            face.DrawUnderline(target, line.underlineLeft, line.underlineRight, line.y + ascent,
                               colour);
        }
    }
}
