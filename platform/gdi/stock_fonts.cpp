/*
 * Builds LOGFONTA records for stock and dialog fonts and converts such records into requests for
 * the text engine. DialogFontRequest chains the two steps, so a dialog font gives the same face
 * and height in either form.
 */
#include "platform/gdi/stock_fonts.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

LOGFONTA MakeLogFont(LONG height, LONG weight, const char* face) {
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // The record starts zeroed and the copy stops one byte short, so the name stays terminated
    // even when it is cut.
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return logFont;
}

bool IsShellDialogFace(std::string_view name) {
    static constexpr std::string_view kNames[] = {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif",
                                                  "Gulim", "굴림"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](std::string_view known) {
        // Sizes are compared first because string views need not end in a null, and so that "MS
        // Shell Dlg" does not match a longer name by its prefix.
        return known.size() == name.size() &&
               strncasecmp(known.data(), name.data(), name.size()) == 0;
    });
}

} // namespace

LOGFONTA StockLogFont(int index) {
    switch (index) {
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
        return MakeLogFont(kGuiFontHeight, FW_NORMAL, kDialogFaceName);
    default:
        return MakeLogFont(kSystemFontHeight, FW_BOLD, kSystemFaceName);
    }
}

FontRequest FontRequestFromLogFont(const LOGFONTA& logFont) {
    FontRequest request;
    request.height = logFont.lfHeight;
    request.width = logFont.lfWidth;
    request.weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    request.italic = logFont.lfItalic != 0;
    request.underline = logFont.lfUnderline != 0;
    request.strikeOut = logFont.lfStrikeOut != 0;
    // The search is bounded by the array, so a name that fills it without a terminator is still
    // read within its limits.
    const auto length = static_cast<std::size_t>(
        std::find(logFont.lfFaceName, logFont.lfFaceName + LF_FACESIZE, '\0') - logFont.lfFaceName);
    request.faceName.assign(logFont.lfFaceName, length);
    return request;
}

LOGFONTA DialogLogFont(std::string_view faceName, int pointSize, int weight, bool italic) {
    // Rounds to the nearest pixel for positive sizes: 9 points give 900 / 72 = 12, stored as -12
    // because a negative height means character height.
    LONG height = -static_cast<LONG>((pointSize * 96 + 36) / 72);
    std::string face(faceName.substr(0, LF_FACESIZE - 1));
    // The whole name is tested, not the shortened copy. A match overrides the point size, while
    // weight and italic still apply.
    if (IsShellDialogFace(faceName)) {
        // The Korean system draws its 8-point shell font with Gulim at 9 points; the layout
        // of every dialog depends on the base units that gives.
        height = kDialogFontHeight;
        face = kDialogFaceName;
    }
    LOGFONTA logFont = MakeLogFont(height, weight == 0 ? FW_NORMAL : weight, face.c_str());
    logFont.lfItalic = italic ? 1 : 0;
    return logFont;
}

FontRequest DialogFontRequest(std::string_view faceName, int pointSize, int weight, bool italic) {
    return FontRequestFromLogFont(DialogLogFont(faceName, pointSize, weight, italic));
}
