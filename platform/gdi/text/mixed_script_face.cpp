/*
 * Splits text into stretches of printable ASCII and of everything else, and hands each stretch to
 * the face chosen for it. Measuring and drawing walk the same split, so the pen ends exactly as
 * far along as Advance reports. Underlines and strike-out come from a third face.
 */
#include "platform/gdi/text/mixed_script_face.h"

#include "platform/gdi/text/utf8.h"

#include <utility>

MixedScriptFace::MixedScriptFace(std::shared_ptr<const FreeTypeFace> lines,
                                 std::shared_ptr<const FontFace> other,
                                 std::shared_ptr<const FontFace> latin)
    : m_lines(std::move(lines)), m_other(std::move(other)), m_latin(std::move(latin)) {}

template <class Run> void MixedScriptFace::ForEachRun(std::string_view utf8, Run run) const {
    std::size_t start = 0;
    const FontFace* current = nullptr;
    for (std::size_t offset = 0; offset < utf8.size();) {
        const auto decoded = DecodeUtf8At(utf8, offset);
        // Control characters, 0x7F and malformed bytes (decoded as U+FFFD) go to m_other; a space
        // counts as ASCII.
        const bool ascii = decoded.codePoint >= 0x20 && decoded.codePoint < 0x7F;
        const FontFace* face = ascii ? m_latin.get() : m_other.get();
        if (current && face != current) {
            // For "A가B", "A" is emitted at offset 1 and "가" at offset 4.
            run(*current, utf8.substr(start, offset - start));
            start = offset;
        }
        current = face;
        offset += decoded.length;
    }
    // The last run is still pending here; empty text leaves current null and produces no run.
    if (current) {
        run(*current, utf8.substr(start));
    }
}

int MixedScriptFace::Advance(std::string_view utf8) const {
    int width = 0;
    ForEachRun(utf8,
               [&](const FontFace& face, std::string_view run) { width += face.Advance(run); });
    return width;
}

void MixedScriptFace::Draw(IGlyphSink& sink, int x, int baselineY, std::string_view utf8,
                           COLORREF colour) const {
    const int left = x;
    ForEachRun(utf8, [&](const FontFace& face, std::string_view run) {
        face.Draw(sink, x, baselineY, run, colour);
        x += face.Advance(run);
    });
    // The lambda has moved x to the text's right end, so the lines span all runs unbroken.
    m_lines->DrawLines(sink, left, x, baselineY, colour);
}

void MixedScriptFace::DrawUnderline(IGlyphSink& sink, int left, int right, int baselineY,
                                    COLORREF colour) const {
    m_lines->DrawUnderline(sink, left, right, baselineY, colour);
}
