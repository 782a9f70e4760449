#pragma once

// The faces that stand in for the fonts the programs were drawn with, and the requests behind
// the stock fonts. Baekmuk Gulim is a Gulim-style face with Hangul and Latin: at an 11-pixel em
// it measures like the Korean system's dialog font (average Latin width 6.67, rounded to 7;
// ascent 9 + descent 3 = 12), so dialogs laid out in dialog units come out at the sizes they
// were designed for. The system font is bold; Baekmuk has no bold, so it is NanumGothic Bold.

#include "platform/gdi/text/font_face.h"

#include <string>
#include <string_view>

inline constexpr const char* kUiFamily = "Baekmuk Gulim";
inline constexpr const char* kSystemFamily = "NanumGothic";
// The UI face's ASCII letters are drawn from this family (mixed_script_face.h).
inline constexpr const char* kUiLatinFamily = "NanumGothic";

// The family to look up for a face name a program asks for: the dialog, GUI and Korean face
// names map to the UI face, "System" to the system face, anything else is kept as asked (and
// falls back to the UI face when no installed family has that name).
std::string StandInFamily(std::string_view faceName);

// The dialog templates' "MS Shell Dlg" at 8 points, as a dialog sets it up.
FontRequest DialogFontStandIn();
// DEFAULT_GUI_FONT.
FontRequest GuiFontStandIn();
// SYSTEM_FONT: the font of a fresh device context.
FontRequest SystemFontStandIn();
