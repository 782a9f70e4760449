/*
 * Draws and measures text for device contexts. The calls that take an HDC go through WithDc, which
 * hands their lambda the context, and FaceOf then supplies the realised face of the context's
 * font. ExtTextOutA places a single run from the alignment flags, while DrawTextA lets LayoutText
 * break the text into lines; both end in DrawRun, which paints background and glyphs.
 * RenderTextCoverage takes the same layout and glyph path but collects coverage in a byte mask, so
 * the result matches what would be drawn on a surface.
 */
#include "platform/gdi/text_output.h"

#include "platform/gdi/dc_registry.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/text_coverage.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// Realises the face on first use and stores it on the font object, not on the context, so later
// calls with that font skip the lookup. While m_face is set, a change to m_logFont has no effect
// here.
const FontFace& FaceOf(DeviceContext& c) {
    if (!c.m_font->m_face) {
        c.m_font->m_face = FontFace::Get(FontRequestFromLogFont(c.m_font->m_logFont));
    }
    return *c.m_font->m_face;
}

// A negative count means the text runs up to its NUL; any other count is taken as it is, without
// looking for a NUL. Null text gives an empty view whatever the count.
std::string_view TextView(LPCSTR text, int count) {
    if (!text) {
        return {};
    }
    return std::string_view(text, count < 0 ? std::strlen(text) : static_cast<std::size_t>(count));
}

// Draws one run with its cell's top-left at logical (left, top).
void DrawRun(DeviceContext& c, const FontFace& face, int left, int top, std::string_view text,
             int width, bool opaque) {
    // Converted once, so that the box and the glyphs share the same surface origin. The width and
    // the face's metrics are added afterwards as surface units.
    const POINT s = c.ToSurface(left, top);
    // The background has to go first, or it would cover the glyphs.
    if (opaque) {
        c.FillBox(RECT{s.x, s.y, s.x + width, s.y + face.Metrics().height},
                  c.SolidInk(c.m_bkColour));
    }
    // Draw takes the baseline, not the top of the cell: with the top at 10 and an ascent of 12,
    // the glyphs stand on row 22.
    face.Draw(c, s.x, s.y + face.Metrics().ascent, text, c.m_textColour);
}

// Records coverage into a mask instead of a surface.
class MaskSink final : public IGlyphSink {
public:
    // Keeps a reference to the mask, which must outlive the sink and hold at least width * height
    // bytes, row after row.
    MaskSink(std::vector<std::uint8_t>& mask, int width, int height)
        : m_mask(mask), m_width(width), m_height(height) {}
    void BlendCoverage(int x, int y, const std::uint8_t* coverage, int count, COLORREF) override {
        if (y < 0 || y >= m_height) {
            return;
        }
        // Starts past the part that lies left of the mask: with x = -3 the first pixel taken is
        // coverage[3], which lands in column 0.
        for (int i = std::max(0, -x); i < count && x + i < m_width; ++i) {
            std::uint8_t& cell = m_mask[static_cast<std::size_t>(y * m_width + x + i)];
            // The larger value wins, so where two glyphs overlap the later one cannot erase the
            // edge of the earlier one.
            cell = std::max(cell, coverage[i]);
        }
    }

private:
    std::vector<std::uint8_t>& m_mask;
    int m_width;
    int m_height;
};

} // namespace

// The size is set before the mask is looked at, so a call with a null mask only measures, and its
// result can be used to allocate the mask for a second call. Empty layouts report width 0 but the
// full line height, and still return true.
bool RenderTextCoverage(DeviceContext& c, std::string_view text, bool prefix, SIZE& size,
                        std::vector<std::uint8_t>* mask, int width, int height) {
    const FontFace& face = FaceOf(c);
    const UINT format = DT_SINGLELINE | DT_NOCLIP | (prefix ? 0u : DT_NOPREFIX);
    // The rectangle is only a generous limit at the origin; with DT_SINGLELINE the one line that
    // matters is the front one.
    const TextLayout layout = LayoutText(face, text, RECT{0, 0, 0x7FFF, 0x7FFF}, format);
    const int ascent = face.Metrics().ascent;
    size = SIZE{layout.lines.empty() ? 0 : layout.lines.front().width, face.Metrics().height};
    if (!mask || layout.lines.empty()) {
        return true;
    }
    const LaidLine& line = layout.lines.front();
    MaskSink sink(*mask, width, height);
    face.Draw(sink, 0, ascent, line.text, 0);
    // The same row DrawTextA uses, one below the baseline. It is left out when the mask ends above
    // it, and its columns are cut to the mask's width.
    if (line.hasUnderline && ascent + 1 < height) {
        for (int x = std::max(0, line.underlineLeft); x < std::min(width, line.underlineRight);
             ++x) {
            (*mask)[static_cast<std::size_t>((ascent + 1) * width + x)] = 255;
        }
    }
    return true;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    // The count here is unsigned, so a negative one is raised to 0 and draws nothing instead of
    // turning into a huge length.
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(count, 0)), nullptr);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT*) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        // Comes before the test for empty text, so that a call without text can serve to fill a
        // rectangle.
        if ((options & ETO_OPAQUE) && rect) {
            c.FillBox(c.ToSurface(*rect), c.SolidInk(c.m_bkColour));
        }
        const std::string_view run = TextView(text, static_cast<int>(count));
        if (run.empty()) {
            return TRUE;
        }
        const FontFace& face = FaceOf(c);
        const FontMetrics& metrics = face.Metrics();
        const int width = face.Advance(run);
        // The current position replaces the caller's x and y before alignment is applied, so it is
        // aligned like any other reference point.
        if (c.m_textAlign & TA_UPDATECP) {
            x = c.m_current.x;
            y = c.m_current.y;
        }
        // TA_CENTER contains the bit of TA_RIGHT, so it serves as the mask and the masked value is
        // compared whole; testing single bits would take centred text for right-aligned. With x =
        // 100 and a width of 41, centred text starts at 80 and right-aligned text at 59.
        const UINT horizontal = c.m_textAlign & TA_CENTER;
        const int left = horizontal == TA_CENTER  ? x - width / 2
                         : horizontal == TA_RIGHT ? x - width
                                                  : x;
        // The same scheme: TA_BASELINE includes the TA_BOTTOM bit, and neither set means y is the
        // top of the cell.
        const UINT vertical = c.m_textAlign & TA_BASELINE;
        const int top = vertical == TA_BASELINE ? y - metrics.ascent
                        : vertical == TA_BOTTOM ? y - metrics.height
                                                : y;
        // Left-aligned text moves the position to its right end, so the next run continues there;
        // right-aligned text moves it to its left end. y stays.
        if (c.m_textAlign & TA_UPDATECP) {
            c.m_current.x = horizontal == TA_RIGHT ? left : left + width;
        }
        // Declared outside the if so that the clip lives until the lambda returns, past the
        // drawing below.
        std::optional<TemporaryClip> clip;
        if ((options & ETO_CLIPPED) && rect) {
            clip.emplace(c, *rect);
        }
        DrawRun(c, face, left, top, run, width, c.m_bkMode == OPAQUE);
        return TRUE;
    });
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDc(dc, 0, [&](DeviceContext& c) {
        const FontFace& face = FaceOf(c);
        const TextLayout layout = LayoutText(face, TextView(text, count), *rect, format);
        // Leaves before anything is drawn. The rectangle is overwritten only on this path.
        if (format & DT_CALCRECT) {
            *rect = layout.bounds;
            return layout.height;
        }
        // Stays empty with DT_NOCLIP; otherwise it holds the clip until every line and underline
        // is drawn.
        std::optional<TemporaryClip> clip;
        if (!(format & DT_NOCLIP)) {
            clip.emplace(c, *rect);
        }
        const int ascent = face.Metrics().ascent;
        for (const LaidLine& line : layout.lines) {
            DrawRun(c, face, line.x, line.y, line.text, line.width, c.m_bkMode == OPAQUE);
            if (line.hasUnderline) {
                // The underline is one pixel high and is painted after its line, so an opaque
                // background cannot cover it.
                const POINT s = c.ToSurface(line.underlineLeft, line.y + ascent + 1);
                c.FillBox(RECT{s.x, s.y, s.x + line.underlineRight - line.underlineLeft, s.y + 1},
                          c.SolidInk(c.m_textColour));
            }
        }
        return layout.height;
    });
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
    // A negative count is refused here, so TextView's search for the NUL is not used by this call.
    if (!size || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        const FontFace& face = FaceOf(c);
        *size = SIZE{face.Advance(TextView(text, count)), face.Metrics().height};
        return TRUE;
    });
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    if (!metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        const FontMetrics& m = FaceOf(c).Metrics();
        *metrics = TEXTMETRICA{};
        // The record was cleared just before, so fields not set below, such as tmOverhang, read as
        // 0.
        metrics->tmHeight = m.height;
        metrics->tmAscent = m.ascent;
        metrics->tmDescent = m.descent;
        metrics->tmInternalLeading = m.internalLeading;
        metrics->tmExternalLeading = m.externalLeading;
        metrics->tmAveCharWidth = m.aveCharWidth;
        metrics->tmMaxCharWidth = m.maxCharWidth;
        metrics->tmWeight = m.weight;
        metrics->tmDigitizedAspectX = 96;
        metrics->tmDigitizedAspectY = 96;
        metrics->tmFirstChar = 0x20;
        metrics->tmLastChar = 0xFF;
        metrics->tmDefaultChar = '?';
        metrics->tmBreakChar = ' ';
        metrics->tmItalic = m.italic ? 1 : 0;
        metrics->tmUnderlined = m.underline ? 1 : 0;
        metrics->tmStruckOut = m.strikeOut ? 1 : 0;
        // In this field the low bit set means variable pitch, the reverse of what its usual
        // constant's name, TMPF_FIXED_PITCH, suggests.
        metrics->tmPitchAndFamily = 0x01 | 0x04; // variable pitch, scalable outlines
        // Taken from the font as it was requested, not from the face that was found for it.
        metrics->tmCharSet = c.m_font->m_logFont.lfCharSet;
        return TRUE;
    });
}

std::shared_ptr<const FontFace> GetDCFontFace(HDC dc) {
    return WithDc(dc, std::shared_ptr<const FontFace>(), [](DeviceContext& c) {
        // Called for its effect: it fills m_face, which is then returned as a shared pointer, so
        // the caller's face outlives a later font change in the context.
        FaceOf(c);
        return c.m_font->m_face;
    });
}
