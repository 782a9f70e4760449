#pragma once

// One realised font: a FreeType face at a pixel size, with the metrics the layer reports
// through GetTextMetrics and the measuring and drawing that text calls use. Measuring and
// drawing go through the same glyph advances, so a measured string always fits the drawn one.
// Faces are shared and cached by request; every member is safe to call from any thread.

#include "platform/base/win_types.h"
#include "platform/gdi/text/glyph_sink.h"

#include <memory>
#include <string>
#include <string_view>

// What a LOGFONT asks for. height < 0: character height (em) in pixels; height > 0: cell
// height (ascent + descent) in pixels; 0: the default size. weight 400 normal, 700 bold.
struct FontRequest {
    LONG height = 0;
    LONG width = 0;
    LONG weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string faceName;

    bool operator==(const FontRequest&) const = default;
};

struct FontMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string faceName; // the family actually used
};

class FontFace {
public:
    // Never null: an unknown face name falls back to the UI face; the stand-ins for the
    // dialog, GUI and system fonts are resolved here.
    static std::shared_ptr<const FontFace> Get(const FontRequest& request);

    virtual ~FontFace() = default;
    virtual const FontMetrics& Metrics() const = 0;
    // Width in pixels of a UTF-8 run drawn on one line (tabs are the caller's business).
    virtual int Advance(std::string_view utf8) const = 0;
    // Draws a UTF-8 run with its baseline at y, starting at x, with underline and strike-out
    // as the request asked.
    virtual void Draw(IGlyphSink& sink, int x, int baselineY, std::string_view utf8,
                      COLORREF colour) const = 0;
    // Draws the face's underline from left to right (exclusive) under a baseline at y: the
    // mnemonic underline DrawText puts under the character after a '&'.
    virtual void DrawUnderline(IGlyphSink& sink, int left, int right, int baselineY,
                               COLORREF colour) const = 0;
};
