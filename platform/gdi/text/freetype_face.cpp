/*
 * Turns UTF-8 text into pixel coverage with one FreeType face at a fixed size. Create finds and
 * opens the file, the constructor decides which styles must be simulated, and SizeFor picks the
 * em, the rendering mode and, through ComputeMetrics, the metrics. GlyphFor renders a character on
 * first use and caches it; Advance and Draw both read that cache, which keeps their widths equal.
 * Rendering overwrites the face's single glyph slot, so m_mutex must be held around GlyphFor.
 */
#include "platform/gdi/text/freetype_face.h"

#include "platform/gdi/text/coverage_canvas.h"
#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/utf8.h"

#include FT_GASP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Bounds on a requested size: beyond them a glyph bitmap would be larger than any window.
constexpr int kMinimumEm = 1;
constexpr int kMaximumEm = 1000;
constexpr int kDefaultEm = 12;

int CeilPixels(FT_Pos value) {
    // FreeType positions count 64 units to a pixel, so 64 gives 1 and 65 gives 2.
    return static_cast<int>((value + 63) >> 6);
}

int RoundPixels(double value) {
    return static_cast<int>(std::lround(value));
}

std::vector<std::uint8_t> CoverageOf(const FT_Bitmap& bitmap) {
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * rows);
    for (int y = 0; y < rows; ++y) {
        // The pitch is the byte step between rows and can differ from the width because of
        // padding; the copy is packed, with exactly width bytes a row.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* target = coverage.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono rows hold eight pixels a byte, leftmost in the highest bit: x = 10 reads
                // byte 1 shifted right by 5.
                target[x] = ((source[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Stretches fewer grey levels over 0 to 255: with 4 levels, level 2 becomes 2 *
                // 255 / 3 = 170.
                target[x] = static_cast<std::uint8_t>(
                    bitmap.num_grays == 256 ? source[x]
                                            : source[x] * 255 / std::max(1, bitmap.num_grays - 1));
            }
        }
    }
    return coverage;
}

} // namespace

std::shared_ptr<FreeTypeFace> FreeTypeFace::Create(std::shared_ptr<FontLibrary> library,
                                                   const FontRequest& request) {
    if (!library) {
        return nullptr;
    }
    const int weight = request.weight <= 0 ? 400 : request.weight;
    auto file = library->Find(StandInFamily(request.faceName), weight, request.italic);
    if (!file) {
        return nullptr;
    }
    FT_Face face = library->Open(*file);
    if (face == nullptr) {
        return nullptr;
    }
    // The result owns the open face from here on, so when SizeFor fails the destructor closes it.
    std::shared_ptr<FreeTypeFace> result(new FreeTypeFace(library, face, *file, request));
    if (!result->SizeFor(request)) {
        return nullptr;
    }
    return result;
}

// Opens the family's upright, normal weight and then takes over the model's hinting, render mode
// and simulated styles, so that letters from both faces look alike side by side.
std::shared_ptr<FreeTypeFace> FreeTypeFace::CreateDrawnLike(std::shared_ptr<FontLibrary> library,
                                                            const FontRequest& request,
                                                            const FreeTypeFace& model) {
    FontRequest upright = request;
    upright.weight = 400;
    upright.italic = false;
    upright.underline = false;
    upright.strikeOut = false;
    std::shared_ptr<FreeTypeFace> face = Create(std::move(library), upright);
    if (!face) {
        return nullptr;
    }
    face->m_loadFlags = model.m_loadFlags;
    face->m_renderMode = model.m_renderMode;
    face->m_simulateBold = model.m_simulateBold;
    face->m_simulateItalic = model.m_simulateItalic;
    face->m_inkWithinAdvance = true;
    face->m_metrics.weight = model.m_metrics.weight;
    face->m_metrics.italic = model.m_metrics.italic;
    {
        std::lock_guard lock(face->m_mutex);
        // SizeFor has already rendered the Latin letters with the face's own settings to average
        // their widths; left in the cache, they would keep the old look.
        face->m_glyphs.clear();
    }
    // Measures again under the copied settings, with 0 for no requested cell. It takes m_mutex
    // itself, so the lock above has to be released first.
    face->ComputeMetrics(0);
    return face;
}

FreeTypeFace::FreeTypeFace(std::shared_ptr<FontLibrary> library, FT_Face face, const FontFile& file,
                           const FontRequest& request)
    : m_library(std::move(library)), m_face(face), m_file(file) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    // Either sign of a bold file is enough, since striking an already bold face again would make
    // it too heavy. A request of 700 is simulated only when the style flag is unset and any weight
    // class is below 600.
    const bool boldFace = (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ||
                          (os2 != nullptr && os2->usWeightClass >= 600);
    m_simulateBold = request.weight >= 600 && !boldFace;
    m_simulateItalic = request.italic && (m_face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    m_metrics.weight = request.weight <= 0 ? 400 : request.weight;
    m_metrics.italic = request.italic;
    m_metrics.underline = request.underline;
    m_metrics.strikeOut = request.strikeOut;
    m_metrics.faceName = file.family;
}

FreeTypeFace::~FreeTypeFace() {
    // m_library is still held while this body runs, so the library outlives the face.
    m_library->Close(m_face);
}

// Resizes the face as a side effect. A size FreeType refuses counts as endlessly tall, so the
// searches in SizeFor reject it.
int FreeTypeFace::CellHeightAt(int emPixels) {
    if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(emPixels)) != 0) {
        return std::numeric_limits<int>::max();
    }
    return CeilPixels(m_face->size->metrics.ascender) +
           CeilPixels(-m_face->size->metrics.descender);
}

// LOGFONT heights: negative is the em in pixels; positive is the cell (ascent + descent), met
// by the largest em whose cell fits and the rest added below the baseline.
bool FreeTypeFace::SizeFor(const FontRequest& request) {
    int requestedCell = 0;
    if (request.height < 0) {
        m_emPixels = std::clamp(-request.height, kMinimumEm, kMaximumEm);
    } else if (request.height == 0) {
        m_emPixels = kDefaultEm;
    } else {
        requestedCell = std::clamp(static_cast<int>(request.height), kMinimumEm, kMaximumEm);
        // The design proportions give a first guess: a cell of 16 with 1000 units per em and a
        // design cell of 1200 starts at em 13. Pixel rounding can make that guess miss either way,
        // hence a loop in each direction.
        const int designCell = std::max(1, m_face->ascender - m_face->descender);
        int em =
            std::clamp(requestedCell * m_face->units_per_EM / designCell, kMinimumEm, kMaximumEm);
        while (em > kMinimumEm && CellHeightAt(em) > requestedCell) {
            --em;
        }
        while (em < kMaximumEm && CellHeightAt(em + 1) <= requestedCell) {
            ++em;
        }
        m_emPixels = em;
    }
    // The search leaves the face at the last size it tried, which is em + 1 when the upward loop
    // stops on a cell too tall, so the chosen size is set again.
    if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(m_emPixels)) != 0) {
        return false;
    }
    // The font's gasp table says whether it wants smoothing at this size; a font without one is
    // smoothed. Load target and render mode change together so that the hinting suits the
    // rasteriser.
    const FT_Int gasp = FT_Get_Gasp(m_face, static_cast<FT_UInt>(m_emPixels));
    const bool grey = gasp == FT_GASP_NO_TABLE || (gasp & FT_GASP_DO_GRAY) != 0;
    m_loadFlags = grey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    m_renderMode = grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    // Comes after the flags are set, because it renders letters with them.
    ComputeMetrics(requestedCell);
    return true;
}

void FreeTypeFace::ComputeMetrics(int requestedCell) {
    const FT_Size_Metrics& size = m_face->size->metrics;
    const double scale = static_cast<double>(m_emPixels) / m_face->units_per_EM;
    // The vertical metrics are settled before any glyph is rendered, because DrawMissingBox takes
    // its height from them.
    m_metrics.ascent = CeilPixels(size.ascender);
    m_metrics.descent = CeilPixels(-size.descender);
    // With a requested cell of 16, an ascent of 11 and a descent of 4, the descent becomes 5.
    if (requestedCell > m_metrics.ascent + m_metrics.descent) {
        m_metrics.descent = requestedCell - m_metrics.ascent;
    }
    m_metrics.height = m_metrics.ascent + m_metrics.descent;
    m_metrics.internalLeading = std::max(0, m_metrics.height - m_emPixels);
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
    m_metrics.externalLeading =
        hhea != nullptr ? std::max(0, RoundPixels(hhea->Line_Gap * scale)) : 0;

    // The average width is that of the Latin letters, the figure dialog units are built on;
    // a Korean face's own average is the full width of a Hangul syllable.
    std::lock_guard lock(m_mutex);
    int total = 0;
    for (char32_t c = 'A'; c <= 'Z'; ++c) {
        total += GlyphFor(c).advance + GlyphFor(c + ('a' - 'A')).advance;
    }
    // Adding half of the 52 letters rounds to the nearest pixel: a total of 350 gives 376 / 52 =
    // 7.
    m_metrics.aveCharWidth = (total + 26) / 52;
    m_metrics.maxCharWidth = CeilPixels(size.max_advance) + (m_simulateBold ? 1 : 0);

    m_underlineThickness = std::max(1, RoundPixels(m_face->underline_thickness * scale));
    // FreeType measures the position upwards, so the sign is flipped to count down from the
    // baseline. The clamp keeps the line inside the descent: with descent 3 and thickness 1 the
    // offset is at most 2.
    m_underlineOffset = std::clamp(RoundPixels(-m_face->underline_position * scale), 0,
                                   std::max(0, m_metrics.descent - m_underlineThickness));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    const int strike = os2 != nullptr && os2->yStrikeoutPosition > 0
                           ? RoundPixels(os2->yStrikeoutPosition * scale)
                           : m_metrics.ascent / 3;
    m_strikeOffset = std::clamp(strike, 1, std::max(1, m_metrics.ascent));
}

// A glyph that cannot be loaded comes back empty with no advance; one that loads but cannot be
// rendered keeps its advance. GlyphFor caches both like any other result.
FreeTypeFace::Glyph FreeTypeFace::Render(char32_t codePoint) const {
    Glyph glyph;
    const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
    if (FT_Load_Glyph(m_face, index, m_loadFlags) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = m_face->glyph;
    // Taking off half a pixel first turns the rounding up into rounding to nearest: 448 units give
    // 7.
    glyph.advance = CeilPixels(slot->advance.x - 32); // hinted advances are whole pixels
    // Where the upright ink ends: a slant may lean past the advance, as it does in every face.
    int inkRight = 0;
    // Noted now, because rendering turns the slot into a bitmap and the outline's box can no
    // longer be read.
    const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    if (outline) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        inkRight = CeilPixels(box.xMax);
    }
    if (m_simulateItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_GlyphSlot_Oblique(slot);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, m_renderMode) != 0) {
        return glyph;
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.rows = static_cast<int>(slot->bitmap.rows);
    glyph.coverage = CoverageOf(slot->bitmap);
    const bool blank = std::none_of(glyph.coverage.begin(), glyph.coverage.end(),
                                    [](std::uint8_t value) { return value != 0; });
    // Index 0 is the font's missing glyph, and the box replaces it only when the font draws
    // nothing there. A space has an index of its own and stays blank.
    if (index == 0 && blank) {
        DrawMissingBox(glyph);
    }
    // Runs after the box is drawn, so a missing character is thickened too.
    if (m_simulateBold) {
        Embolden(glyph);
    }
    if (m_inkWithinAdvance && glyph.width > 0) {
        if (!outline) {
            // An embedded bitmap has no outline to measure, so its own edge is used, less the
            // column Embolden added, which the next step adds back.
            inkRight = glyph.left + glyph.width - (m_simulateBold ? 1 : 0);
        }
        // Widens the advance when ink would reach into the next character: advance 7 with ink
        // ending at 8 becomes 8, or 9 with simulated bold.
        glyph.advance = std::max(glyph.advance, inkRight + (m_simulateBold ? 1 : 0));
    }
    return glyph;
}

// Overstrikes one pixel to the right: the glyph grows a column and so does its advance.
void FreeTypeFace::Embolden(Glyph& glyph) const {
    const int width = glyph.width + 1;
    std::vector<std::uint8_t> bold(static_cast<std::size_t>(width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        const std::uint8_t* source =
            glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        std::uint8_t* target = bold.data() + static_cast<std::size_t>(y) * width;
        // Each pixel also lands one column to the right and the stronger value wins: 0, 255, 80
        // becomes 0, 255, 255, 80.
        for (int x = 0; x < glyph.width; ++x) {
            target[x] = std::max(target[x], source[x]);
            target[x + 1] = std::max(target[x + 1], source[x]);
        }
    }
    // A glyph without ink, such as a space, has no column to grow but still gains the pixel of
    // advance below.
    if (glyph.width > 0) {
        glyph.coverage = std::move(bold);
        glyph.width = width;
    }
    glyph.advance += 1;
}

// A hollow box a pixel inside the advance, as tall as the em above the baseline.
void FreeTypeFace::DrawMissingBox(Glyph& glyph) const {
    // An advance of 8 gives a box 6 wide with a free column on each side; below 3 no column would
    // be left.
    if (glyph.advance < 3) {
        return;
    }
    glyph.left = 1;
    glyph.width = glyph.advance - 2;
    // Ascent 9 with internal leading 1 gives 7 rows. The minimum of 3 keeps a hollow middle, and a
    // top equal to the rows stands the box on the baseline.
    glyph.rows = std::max(3, m_metrics.ascent - m_metrics.internalLeading - 1);
    glyph.top = glyph.rows;
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const bool edge = y == 0 || y == glyph.rows - 1 || x == 0 || x == glyph.width - 1;
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = edge ? 255 : 0;
        }
    }
}

// Call with m_mutex held. Draw keeps pointers to the returned glyphs while later characters are
// added, so m_glyphs must be a container whose elements stay put as it grows.
const FreeTypeFace::Glyph& FreeTypeFace::GlyphFor(char32_t codePoint) const {
    auto found = m_glyphs.find(codePoint);
    if (found == m_glyphs.end()) {
        found = m_glyphs.emplace(codePoint, Render(codePoint)).first;
    }
    return found->second;
}

int FreeTypeFace::CapitalHeight() const {
    std::lock_guard lock(m_mutex);
    // Read from the rendered glyph, so hinting at this size counts, not just the design height.
    return GlyphFor(U'H').top;
}

int FreeTypeFace::Advance(std::string_view utf8) const {
    std::lock_guard lock(m_mutex);
    int width = 0;
    for (std::size_t offset = 0; offset < utf8.size();) {
        const Utf8Char c = DecodeUtf8At(utf8, offset);
        width += GlyphFor(c.codePoint).advance;
        offset += c.length;
    }
    return width;
}

void FreeTypeFace::Draw(IGlyphSink& sink, int x, int baselineY, std::string_view utf8,
                        COLORREF colour) const {
    struct Placed {
        const Glyph* glyph;
        int x;
    };
    std::vector<Placed> placed;
    // The box starts at the full ascent and descent and grows for ink outside them: a glyph with
    // left -1 at pen 10 moves the left edge to 9. The canvas clips, so ink left out of this box
    // would be lost.
    int left = x;
    int right = x;
    int top = baselineY - m_metrics.ascent;
    int bottom = baselineY + m_metrics.descent;
    std::unique_lock lock(m_mutex);
    int pen = x;
    for (std::size_t offset = 0; offset < utf8.size();) {
        const Utf8Char c = DecodeUtf8At(utf8, offset);
        offset += c.length;
        const Glyph& glyph = GlyphFor(c.codePoint);
        placed.push_back({&glyph, pen});
        left = std::min(left, pen + glyph.left);
        right = std::max(right, pen + glyph.left + glyph.width);
        top = std::min(top, baselineY - glyph.top);
        bottom = std::max(bottom, baselineY - glyph.top + glyph.rows);
        pen += glyph.advance;
    }
    // The pen can end beyond the last ink, after a trailing space for instance, and the underline
    // has to reach it.
    right = std::max(right, pen);
    CoverageCanvas canvas(left, top, right, bottom);
    for (const Placed& p : placed) {
        const Glyph& g = *p.glyph;
        for (int row = 0; row < g.rows; ++row) {
            canvas.Put(p.x + g.left, baselineY - g.top + row,
                       g.coverage.data() + static_cast<std::size_t>(row) * g.width, g.width);
        }
    }
    // The canvas now holds its own copy of the coverage, so the glyph pointers are finished with
    // and the sink is not called under the lock.
    lock.unlock();
    FillLines(canvas, x, pen, baselineY);
    canvas.Emit(sink, colour);
}

// Both lines share the underline's thickness and go through Fill, so they merge with glyph ink
// already on the canvas.
void FreeTypeFace::FillLines(CoverageCanvas& canvas, int left, int right, int baselineY) const {
    if (m_metrics.underline) {
        const int y = baselineY + m_underlineOffset;
        canvas.Fill(left, y, right, y + m_underlineThickness);
    }
    if (m_metrics.strikeOut) {
        const int y = baselineY - m_strikeOffset;
        canvas.Fill(left, y, right, y + m_underlineThickness);
    }
}

void FreeTypeFace::DrawLines(IGlyphSink& sink, int left, int right, int baselineY,
                             COLORREF colour) const {
    if (right <= left || (!m_metrics.underline && !m_metrics.strikeOut)) {
        return;
    }
    // Without glyphs to measure, the ascent and descent alone bound the canvas, and FillLines is
    // clipped to them.
    CoverageCanvas canvas(left, baselineY - m_metrics.ascent, right, baselineY + m_metrics.descent);
    FillLines(canvas, left, right, baselineY);
    canvas.Emit(sink, colour);
}

void FreeTypeFace::DrawUnderline(IGlyphSink& sink, int left, int right, int baselineY,
                                 COLORREF colour) const {
    if (right <= left) {
        return;
    }
    // One fully covered row serves for every line of the thickness. Nothing else is drawn here, so
    // no canvas is needed, and the face's own underline setting is not consulted.
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(right - left), 255);
    for (int i = 0; i < m_underlineThickness; ++i) {
        sink.BlendCoverage(left, baselineY + m_underlineOffset + i, row.data(), right - left,
                           colour);
    }
}
