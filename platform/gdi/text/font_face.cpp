#include "platform/gdi/text/font_face.h"

#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_library.h"
#include "platform/gdi/text/freetype_face.h"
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
    }
    cache.faces.emplace_back(key, face);
    return face;
}
