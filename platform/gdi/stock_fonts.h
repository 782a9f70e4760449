#pragma once

// Which faces the stock fonts and the dialog font are, as LOGFONTA records and as requests to
// the text engine.
//
// The main window's layout was designed around dialog base units of 7 x 12 pixels (the
// Korean system's dialog font, Gulim at 9 points): its etched lines end at x = 350, the
// right edge of a group box at 200 units. The dialog font is therefore asked for at 11
// pixels (character height), where the Hangul stand-in measures an average width of 7 and
// a cell of 12. DEFAULT_GUI_FONT is the same face at 12 pixels, SYSTEM_FONT a bold face with
// a 16-pixel cell. The text engine maps the face names below to installed faces.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/text/font_face.h"

#include <string_view>

inline constexpr const char* kDialogFaceName = "MS Shell Dlg";
inline constexpr const char* kSystemFaceName = "System";
inline constexpr LONG kDialogFontHeight = -11;
inline constexpr LONG kGuiFontHeight = -12;
inline constexpr LONG kSystemFontHeight = 16;

// The LOGFONTA of a stock font index (SYSTEM_FONT for indices that are not fonts).
LOGFONTA StockLogFont(int index);

FontRequest FontRequestFromLogFont(const LOGFONTA& logFont);

// The font a dialog template names (DS_SETFONT): a point size becomes a character height in
// pixels at 96 dots per inch; the shell's dialog font names become the dialog stand-in at the
// height that gives the designed base units.
FontRequest DialogFontRequest(std::string_view faceName, int pointSize, int weight, bool italic);
LOGFONTA DialogLogFont(std::string_view faceName, int pointSize, int weight, bool italic);
