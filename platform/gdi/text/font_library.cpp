/*
 * Finds installed font files through fontconfig and opens them with FreeType, both held by one
 * shared FontLibrary. Find turns a family, weight and slant into a file, Open turns that file into
 * a face, and Close takes the face back. Those three lock m_mutex themselves, while Match relies
 * on Find holding it.
 */
#include "platform/gdi/text/font_library.h"

#include "platform/gdi/text/face_names.h"

#include <algorithm>
#include <cctype>
#include <fontconfig/fontconfig.h>
#include <string_view>

namespace {

bool SameFamily(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A font's pattern lists every name of its family (Baekmuk Gulim is also "백묵 굴림").
bool HasFamily(FcPattern* pattern, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (SameFamily(reinterpret_cast<const char*>(name), family)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::shared_ptr<FontLibrary> FontLibrary::Instance() {
    static std::mutex creation;
    // Being weak, this does not keep the library alive: once the last owner lets go it is
    // destroyed, and the next call builds a fresh one.
    static std::weak_ptr<FontLibrary> current;
    std::lock_guard lock(creation);
    if (auto existing = current.lock()) {
        return existing;
    }
    std::shared_ptr<FontLibrary> library(new FontLibrary());
    if (FT_Init_FreeType(&library->m_library) != 0) {
        // Cleared so that the destructor does not shut down a library that never started.
        library->m_library = nullptr;
        return nullptr;
    }
    // A configuration of our own, not fontconfig's process-wide one, so that it is freed
    // with the library and nothing else in the process can change it under us.
    library->m_config = FcInitLoadConfigAndFonts();
    if (library->m_config == nullptr) {
        return nullptr;
    }
    // Published only after both parts have started, so a failed start is not remembered and the
    // next call tries again.
    current = library;
    return library;
}

FontLibrary::~FontLibrary() {
    if (m_config != nullptr) {
        FcConfigDestroy(m_config);
    }
    if (m_library != nullptr) {
        FT_Done_FreeType(m_library);
    }
}

std::optional<FontFile> FontLibrary::Find(const std::string& family, int weight, bool italic) {
    std::lock_guard lock(m_mutex);
    // The first pass accepts only the family asked for; the second takes whatever fontconfig finds
    // nearest to the UI family.
    if (auto file = Match(family, weight, italic, true)) {
        return file;
    }
    return Match(kUiFamily, weight, italic, false);
}

std::optional<FontFile> FontLibrary::Match(const std::string& family, int weight, bool italic,
                                           bool requireFamily) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig has its own weight scale, on which 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    // FcFontMatch returns the nearest font even when the family is not installed, so the match's
    // own names have to be checked.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        (!requireFamily || HasFamily(match, family))) {
        file.emplace();
        // The strings belong to the match, so they are copied before it is destroyed.
        file->path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &file->index);
        FcChar8* found = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch) {
            file->family = reinterpret_cast<const char*>(found);
        }
    }
    FcPatternDestroy(match);
    return file;
}

FT_Face FontLibrary::Open(const FontFile& file) {
    std::lock_guard lock(m_mutex);
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, file.path.c_str(), file.index, &face) != 0) {
        return nullptr;
    }
    return face;
}

void FontLibrary::Close(FT_Face face) {
    std::lock_guard lock(m_mutex);
    FT_Done_Face(face);
}
