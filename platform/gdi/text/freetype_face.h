#pragma once

// A FontFace over one FreeType face at one pixel size.
//
// Glyphs are rendered the way the font asks for its size in its 'gasp' table, as the system
// the programs come from does: Baekmuk Gulim asks for grid-fitted black-and-white glyphs from
// 9 to 16 pixels, which gives the crisp look of a bitmap UI font at the 11- and 12-pixel sizes
// the dialogs and menus use; NanumGothic asks for grey-scale. A font without the table is drawn
// in grey-scale. Advances are the hinted, whole-pixel ones of the same load, without kerning,
// so a string's width is the sum of its characters' widths and measuring matches drawing.
// A bold request on a family without a bold face is simulated by overstriking each glyph one
// pixel to the right, which widens every advance by one. A character the face lacks is drawn
// as a hollow box when the face's own missing glyph is blank, so that it shows.

#include "platform/gdi/text/font_face.h"
#include "platform/gdi/text/font_library.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CoverageCanvas;

class FreeTypeFace final : public FontFace {
public:
    // Null when the face cannot be opened or sized.
    static std::shared_ptr<FreeTypeFace> Create(std::shared_ptr<FontLibrary> library,
                                                const FontRequest& request);

    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() override;

    const FontMetrics& Metrics() const override { return m_metrics; }
    int Advance(std::string_view utf8) const override;
    void Draw(IGlyphSink& sink, int x, int baselineY, std::string_view utf8,
              COLORREF colour) const override;
    void DrawUnderline(IGlyphSink& sink, int left, int right, int baselineY,
                       COLORREF colour) const override;
    // How far the capital H stands above the baseline, in pixels.
    int CapitalHeight() const;
    int EmPixels() const { return m_emPixels; }
    // The request's underline and strike-out from left to right (exclusive) on a baseline at y.
    void DrawLines(IGlyphSink& sink, int left, int right, int baselineY, COLORREF colour) const;

    // The upright, regular face of `request` drawn the way `model` draws its own glyphs (its
    // anti-aliasing, simulated bold and slant), each glyph's ink kept within its advance, which
    // grows where the ink would reach past it: letters that stand in for a face's own, so that
    // text in that face keeps one look and measuring still bounds what is drawn.
    static std::shared_ptr<FreeTypeFace> CreateDrawnLike(std::shared_ptr<FontLibrary> library,
                                                         const FontRequest& request,
                                                         const FreeTypeFace& model);

private:
    struct Glyph {
        int advance = 0;
        int left = 0; // from the pen position to the first column
        int top = 0;  // from the baseline up to the first row
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> coverage;
    };

    FreeTypeFace(std::shared_ptr<FontLibrary> library, FT_Face face, const FontFile& file,
                 const FontRequest& request);
    bool SizeFor(const FontRequest& request);
    int CellHeightAt(int emPixels);
    void ComputeMetrics(int requestedCell);
    const Glyph& GlyphFor(char32_t codePoint) const; // m_mutex held
    Glyph Render(char32_t codePoint) const;          // m_mutex held
    void Embolden(Glyph& glyph) const;
    void DrawMissingBox(Glyph& glyph) const;
    void FillLines(CoverageCanvas& canvas, int left, int right, int baselineY) const;

    std::shared_ptr<FontLibrary> m_library;
    FT_Face m_face = nullptr;
    FontFile m_file;
    bool m_simulateBold = false; // bold asked for, and the face is not bold
    bool m_simulateItalic = false;
    bool m_inkWithinAdvance = false;
    int m_emPixels = 0;
    std::int32_t m_loadFlags = 0;
    FT_Render_Mode m_renderMode = FT_RENDER_MODE_NORMAL;
    FontMetrics m_metrics;
    int m_underlineOffset = 1; // rows below the baseline
    int m_underlineThickness = 1;
    int m_strikeOffset = 3; // rows above the baseline
    mutable std::mutex m_mutex;
    mutable std::unordered_map<char32_t, Glyph> m_glyphs;
};
