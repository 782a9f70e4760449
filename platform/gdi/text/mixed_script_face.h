#pragma once

// The UI face as the dialogs need it: Hangul, its cell, its lines and its look from Baekmuk
// Gulim, and the ASCII letters from NanumGothic. Baekmuk Gulim's Latin letters are all half an
// em wide, so Latin texts come out wider than the boxes of the programs' templates, which were
// made for a face with proportional letters. NanumGothic's letters, drawn as crisply as Gulim's
// and at the em where their capitals match Gulim's (font_face.cpp), average 6.5 pixels at the
// dialog font's 11-pixel em, so the base units stay 7 x 12 while "(Hz) to" fits its 39 pixels
// and the GUI font's "Korvath Co LTD" its 81. Every run is drawn on Gulim's baseline.

#include "platform/gdi/text/font_face.h"
#include "platform/gdi/text/freetype_face.h"

#include <memory>

class MixedScriptFace final : public FontFace {
public:
    // `lines` is the face of the whole request (its metrics, underline and strike-out);
    // `other` draws everything but ASCII, `latin` draws ASCII; both without lines.
    MixedScriptFace(std::shared_ptr<const FreeTypeFace> lines,
                    std::shared_ptr<const FontFace> other, std::shared_ptr<const FontFace> latin);

    const FontMetrics& Metrics() const override { return m_lines->Metrics(); }
    int Advance(std::string_view utf8) const override;
    void Draw(IGlyphSink& sink, int x, int baselineY, std::string_view utf8,
              COLORREF colour) const override;
    void DrawUnderline(IGlyphSink& sink, int left, int right, int baselineY,
                       COLORREF colour) const override;

private:
    // Calls `run(face, text)` for each stretch of the text drawn by one face, in order.
    template <class Run> void ForEachRun(std::string_view utf8, Run run) const;

    std::shared_ptr<const FreeTypeFace> m_lines;
    std::shared_ptr<const FontFace> m_other;
    std::shared_ptr<const FontFace> m_latin;
};
