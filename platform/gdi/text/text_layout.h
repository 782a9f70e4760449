#pragma once

// How DrawText places text: line breaking, alignment, the '&' prefix, ellipses and the
// DT_CALCRECT rectangle, computed from a face's measurements alone so that it can be tested
// without drawing. The device context then draws each laid line and its prefix underline.

#include "platform/base/win_types.h"
#include "platform/gdi/text/font_face.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

// One run of text on one line. A line with expanded tabs is laid as one run per piece between
// tabs, all with the same y.
struct LaidLine {
    std::string text; // what to draw: prefix characters removed, ellipsis applied
    int x = 0;        // left of the run, in the caller's coordinates
    int y = 0;        // top of the line's cell
    int width = 0;
    // The mnemonic underline under the character after a single '&', if any and shown:
    // from underlineLeft to underlineRight (exclusive), in the caller's coordinates.
    bool hasUnderline = false;
    int underlineLeft = 0;
    int underlineRight = 0;
};

struct TextLayout {
    std::vector<LaidLine> lines;
    RECT bounds{};  // the rectangle DT_CALCRECT reports
    int height = 0; // what DrawText returns: the height of the text
    // Drawing is clipped to the given rectangle unless DT_NOCLIP was asked for.
    bool clipped = true;
    RECT clipRect{};
};

TextLayout LayoutText(const FontFace& face, std::string_view text, const RECT& rect, UINT format);

// Draws every laid line with its baseline at the line's top plus the face's ascent, and the
// mnemonic underlines, clipped as the layout says. A device context adds its own clipping
// inside the sink.
void DrawTextLayout(const FontFace& face, IGlyphSink& sink, const TextLayout& layout,
                    COLORREF colour);
