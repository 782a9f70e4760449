#pragma once

// The FreeType library and the fontconfig lookups behind every face. FreeType lets one library
// serve many threads as long as faces are opened and closed one at a time, which this class
// does under its lock; each open face is then used under its owner's lock. Faces keep the
// library alive through a shared pointer, so the last face may go after the cache that made it.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct _FcConfig;

struct FontFile {
    std::string path;
    int index = 0;
    std::string family; // the family fontconfig found
};

class FontLibrary {
public:
    // Null when FreeType or fontconfig cannot start.
    static std::shared_ptr<FontLibrary> Instance();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // The installed face of a family in the weight and slant asked for. A family that is not
    // installed falls back to the UI family; nothing at all only when no font is installed.
    // (A match's weight and slant are those asked for, not the file's: whether the file is
    // bold or italic is for the caller to read from the opened face.)
    std::optional<FontFile> Find(const std::string& family, int weight, bool italic);

    FT_Face Open(const FontFile& file); // null on failure
    void Close(FT_Face face);

private:
    FontLibrary() = default;
    std::optional<FontFile> Match(const std::string& family, int weight, bool italic,
                                  bool requireFamily);

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    _FcConfig* m_config = nullptr;
};
