#include "platform/gdi/text/font_face.h"

#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_library.h"
#include "platform/gdi/text/freetype_face.h"
#include "platform/gdi/text/mixed_script_face.h"
#include "platform/gdi/text/utf8.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// What text looks like when no font at all can be loaded: it keeps its place (every
// character as wide as an average one) and draws nothing, so windows still lay out.
class BlankFace final : public FontFace {
public:
    explicit BlankFace(const FontRequest& request) {
        m_metrics.ascent = 10;
        m_metrics.descent = 3;
        m_metrics.height = 13;
        m_metrics.aveCharWidth = 7;
        m_metrics.maxCharWidth = 12;
        m_metrics.weight = request.weight <= 0 ? 400 : request.weight;
        m_metrics.italic = request.italic;
        m_metrics.underline = request.underline;
        m_metrics.strikeOut = request.strikeOut;
    }
    const FontMetrics& Metrics() const override { return m_metrics; }
    int Advance(std::string_view utf8) const override {
        int count = 0;
        for (std::size_t offset = 0; offset < utf8.size(); ++count) {
            offset += DecodeUtf8At(utf8, offset).length;
        }
        return count * m_metrics.aveCharWidth;
    }
    void Draw(IGlyphSink&, int, int, std::string_view, COLORREF) const override {}
    void DrawUnderline(IGlyphSink&, int, int, int, COLORREF) const override {}

private:
    FontMetrics m_metrics;
};

// Faces are few (the stock fonts, the dialog font and their bold and underlined variants) and
// a device context asks for one at every selection, so they are kept for the process's life.
struct FaceCache {
    std::mutex mutex;
    std::vector<std::pair<FontRequest, std::shared_ptr<const FontFace>>> faces;
};

FaceCache& Cache() {
    static FaceCache cache;
    return cache;
}

FontRequest Normalised(const FontRequest& request) {
    FontRequest key = request;
    key.faceName = StandInFamily(request.faceName);
    if (key.weight <= 0) {
        key.weight = 400;
    }
    key.width = 0; // widths are not honoured: every face keeps its own proportions
    return key;
}

// The UI face at an em size takes its ASCII letters from the Latin family; a face asked for
// by cell height, or struck out, stays whole.
std::shared_ptr<const FontFace> WithLatinLetters(const FontRequest& key,
                                                 std::shared_ptr<const FontFace> face) {
    if (key.faceName != kUiFamily || key.height >= 0 || key.strikeOut) {
        return face;
    }
    FontRequest plain = key;
    plain.underline = false;
    FontRequest latin = plain;
    latin.faceName = kUiLatinFamily;
    // NanumGothic's letters run about a twelfth wider than the letters the templates were laid
    // out for: from 12 pixels up they are drawn a twelfth smaller (at the GUI font's 12
    // pixels, 11), which the dialog font's 11 pixels round away.
    const LONG em = -key.height;
    latin.height = -(em - em / 12);
    std::shared_ptr<const FontFace> other = FreeTypeFace::Create(FontLibrary::Instance(), plain);
    std::shared_ptr<const FontFace> letters = FreeTypeFace::Create(FontLibrary::Instance(), latin);
    if (!other || !letters || letters->Metrics().faceName != kUiLatinFamily) {
        return face;
    }
    return std::make_shared<MixedScriptFace>(std::move(face), std::move(other), std::move(letters));
}

} // namespace

std::shared_ptr<const FontFace> FontFace::Get(const FontRequest& request) {
    const FontRequest key = Normalised(request);
    FaceCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    for (const auto& [cachedKey, face] : cache.faces) {
        if (cachedKey == key) {
            return face;
        }
    }
    std::shared_ptr<const FontFace> face = FreeTypeFace::Create(FontLibrary::Instance(), key);
    if (!face) {
        face = std::make_shared<BlankFace>(key);
    } else {
        face = WithLatinLetters(key, std::move(face));
    }
    cache.faces.emplace_back(key, face);
    return face;
}
