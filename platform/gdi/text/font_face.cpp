#include "platform/gdi/text/font_face.h"

#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_library.h"
#include "platform/gdi/text/freetype_face.h"
#include "platform/gdi/text/mixed_script_face.h"
#include "platform/gdi/text/utf8.h"

#include <algorithm>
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

// The UI face takes its ASCII letters from the Latin family, drawn at the smallest em whose
// capitals stand as tall as the UI face's own: Baekmuk Gulim's capitals are 8 pixels from its
// 11- to its 13-pixel em and NanumGothic reaches 8 at 11, so the GUI font's 12 pixels draw
// Latin at 11 and both scripts keep one letter size. The search starts from the em the
// capitals' ratio gives, so it takes a step or two at any size.
std::shared_ptr<const FontFace> WithLatinLetters(const FontRequest& key,
                                                 std::shared_ptr<const FreeTypeFace> face) {
    if (face->Metrics().faceName != kUiFamily) {
        return face;
    }
    const std::shared_ptr<FontLibrary> library = FontLibrary::Instance();
    FontRequest plain = key;
    plain.underline = false;
    plain.strikeOut = false;
    std::shared_ptr<const FontFace> other = FreeTypeFace::Create(library, plain);
    const auto lettersAt = [&](int em) {
        FontRequest latin;
        latin.height = -em;
        latin.faceName = kUiLatinFamily;
        auto letters = FreeTypeFace::CreateDrawnLike(library, latin, *face);
        return letters && letters->Metrics().faceName == kUiLatinFamily ? letters : nullptr;
    };
    const int em = face->EmPixels();
    const int capitals = face->CapitalHeight();
    std::shared_ptr<const FreeTypeFace> letters = lettersAt(em);
    if (!other || !letters) {
        return face;
    }
    int latinEm = em;
    if (letters->CapitalHeight() > capitals) {
        latinEm = std::clamp(em * capitals / std::max(1, letters->CapitalHeight()), 1, em);
        letters = lettersAt(latinEm);
        while (letters && latinEm < em && letters->CapitalHeight() < capitals) {
            letters = lettersAt(++latinEm);
        }
    }
    while (letters && latinEm > 1) {
        auto smaller = lettersAt(latinEm - 1);
        if (!smaller || smaller->CapitalHeight() < capitals) {
            break;
        }
        letters = std::move(smaller);
        --latinEm;
    }
    if (!letters) {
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
    std::shared_ptr<const FontFace> face;
    if (auto loaded = FreeTypeFace::Create(FontLibrary::Instance(), key)) {
        face = WithLatinLetters(key, std::move(loaded));
    } else {
        face = std::make_shared<BlankFace>(key);
    }
    cache.faces.emplace_back(key, face);
    return face;
}
