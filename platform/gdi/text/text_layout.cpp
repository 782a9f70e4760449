#include "platform/gdi/text/text_layout.h"

#include "platform/gdi/text/utf8.h"

#include <algorithm>

// How the layout reads the format, where the system leaves room for choice:
// - '&' marks the next character as the mnemonic; "&&" is one '&'; a '&' at the very end is
//   dropped. Several marks on one line underline the last of them.
// - Lines break at CR LF, LF or a lone CR, except with DT_SINGLELINE, where those characters
//   are left out. A break at the very end of the text does not open an empty last line.
// - DT_WORDBREAK breaks at spaces and tabs; the spaces at a break belong to neither line. A
//   word wider than the rectangle is not broken: it stands on a line of its own and sticks
//   out (DT_CALCRECT then reports the wider rectangle), unless DT_EDITCONTROL asks for it to
//   be broken between characters.
// - DT_END_ELLIPSIS shortens only the last line (the end of the string); DT_WORD_ELLIPSIS
//   shortens every line that is too wide; DT_PATH_ELLIPSIS keeps what follows the last '\' or
//   '/' and shortens what comes before it (without a separator it takes characters out of the
//   middle). The ellipsis is "...".
// - DT_EXPANDTABS puts tab stops every eight average character widths from the left of the
//   rectangle; DT_TABSTOP's other tab widths are not supported. Without it a tab is drawn as
//   the font's glyph for it.
// - DT_VCENTER and DT_BOTTOM apply to single-line text only; DrawText's height is then the
//   distance from the rectangle's top to the bottom of the text.

namespace {

struct Char {
    std::string_view bytes;
    char32_t codePoint = 0;
    int advance = 0;
    bool mnemonic = false;
};

using CharRun = std::vector<Char>;

struct Context {
    const FontFace& face;
    UINT format;
    int tabWidth;
    int ellipsisAdvance;

    bool Has(UINT flag) const { return (format & flag) != 0; }
    bool ExpandsTabs() const { return Has(DT_EXPANDTABS) && tabWidth > 0; }
};

constexpr std::string_view kDot = ".";

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

bool IsLineBreak(char32_t c) {
    return c == '\r' || c == '\n';
}

// Width of a run laid from the left of a line: tab stops count from the line's start.
int Measure(const Context& context, const Char* first, const Char* last, int start = 0) {
    int x = start;
    for (const Char* c = first; c != last; ++c) {
        if (c->codePoint == '\t' && context.ExpandsTabs()) {
            x = (x / context.tabWidth + 1) * context.tabWidth;
        } else {
            x += c->advance;
        }
    }
    return x - start;
}

int Measure(const Context& context, const CharRun& run) {
    return Measure(context, run.data(), run.data() + run.size());
}

CharRun Decode(const Context& context, std::string_view text) {
    CharRun chars;
    const bool prefixes = !context.Has(DT_NOPREFIX);
    bool marked = false;
    for (std::size_t offset = 0; offset < text.size();) {
        const Utf8Char decoded = DecodeUtf8At(text, offset);
        const std::string_view bytes = text.substr(offset, decoded.length);
        offset += decoded.length;
        if (prefixes && decoded.codePoint == '&' && !marked) {
            if (offset < text.size() && text[offset] == '&') {
                chars.push_back({text.substr(offset, 1), '&', 0, false});
                ++offset;
            } else {
                marked = true;
            }
            continue;
        }
        chars.push_back({bytes, decoded.codePoint, 0, marked});
        marked = false;
    }
    for (Char& c : chars) {
        c.advance = context.face.Advance(c.bytes);
    }
    return chars;
}

std::vector<CharRun> SplitParagraphs(const Context& context, const CharRun& chars) {
    std::vector<CharRun> paragraphs;
    if (chars.empty()) {
        return paragraphs;
    }
    if (context.Has(DT_SINGLELINE)) {
        CharRun line;
        std::copy_if(chars.begin(), chars.end(), std::back_inserter(line),
                     [](const Char& c) { return !IsLineBreak(c.codePoint); });
        paragraphs.push_back(std::move(line));
        return paragraphs;
    }
    paragraphs.emplace_back();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!IsLineBreak(chars[i].codePoint)) {
            paragraphs.back().push_back(chars[i]);
            continue;
        }
        if (chars[i].codePoint == '\r' && i + 1 < chars.size() && chars[i + 1].codePoint == '\n') {
            ++i;
        }
        if (i + 1 < chars.size()) {
            paragraphs.emplace_back();
        }
    }
    return paragraphs;
}

// How many characters of a too-wide word fit from `from` on, at least one.
std::size_t CharactersThatFit(const Context& context, const CharRun& run, std::size_t lineStart,
                              std::size_t from, std::size_t to, int maxWidth) {
    std::size_t end = from + 1;
    while (end < to && Measure(context, run.data() + lineStart, run.data() + end + 1) <= maxWidth) {
        ++end;
    }
    return end;
}

void WrapParagraph(const Context& context, const CharRun& paragraph, int maxWidth,
                   std::vector<CharRun>& lines) {
    const std::size_t size = paragraph.size();
    std::size_t lineStart = 0;
    do {
        std::size_t lineEnd = lineStart;
        std::size_t next = lineStart;
        while (next < size) {
            std::size_t wordStart = next;
            while (wordStart < size && IsSpace(paragraph[wordStart].codePoint)) {
                ++wordStart;
            }
            std::size_t wordEnd = wordStart;
            while (wordEnd < size && !IsSpace(paragraph[wordEnd].codePoint)) {
                ++wordEnd;
            }
            if (wordEnd == wordStart) {
                next = size;
                break;
            }
            const int width =
                Measure(context, paragraph.data() + lineStart, paragraph.data() + wordEnd);
            if (width <= maxWidth) {
                lineEnd = next = wordEnd;
                continue;
            }
            if (lineEnd == lineStart) {
                // The first word of the line does not fit on it.
                lineEnd = next = context.Has(DT_EDITCONTROL)
                                     ? CharactersThatFit(context, paragraph, lineStart, wordStart,
                                                         wordEnd, maxWidth)
                                     : wordEnd;
            }
            break;
        }
        lines.emplace_back(paragraph.begin() + static_cast<std::ptrdiff_t>(lineStart),
                           paragraph.begin() + static_cast<std::ptrdiff_t>(lineEnd));
        lineStart = next;
        while (lineStart < size && IsSpace(paragraph[lineStart].codePoint)) {
            ++lineStart;
        }
    } while (lineStart < size);
}

Char Dot(const Context& context) {
    return {kDot, '.', context.ellipsisAdvance, false};
}

CharRun WithEllipsis(const Context& context, const CharRun& head, const CharRun& tail) {
    CharRun result = head;
    result.insert(result.end(), 3, Dot(context));
    result.insert(result.end(), tail.begin(), tail.end());
    return result;
}

// Keeps as much of the start as fits before "...".
CharRun EndEllipsis(const Context& context, const CharRun& line, int maxWidth) {
    std::size_t keep = line.size();
    while (keep > 0) {
        --keep;
        CharRun candidate =
            WithEllipsis(context, CharRun(line.begin(), line.begin() + keep), CharRun());
        if (Measure(context, candidate) <= maxWidth) {
            return candidate;
        }
    }
    return WithEllipsis(context, CharRun(), CharRun());
}

CharRun PathEllipsis(const Context& context, const CharRun& line, int maxWidth) {
    std::size_t separator = line.size();
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i].codePoint == '\\' || line[i].codePoint == '/') {
            separator = i;
            break;
        }
    }
    if (separator < line.size()) {
        const CharRun tail(line.begin() + static_cast<std::ptrdiff_t>(separator), line.end());
        for (std::size_t keep = separator; keep-- > 0;) {
            CharRun candidate = WithEllipsis(
                context, CharRun(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(keep)),
                tail);
            if (Measure(context, candidate) <= maxWidth || keep == 0) {
                return candidate;
            }
        }
        return WithEllipsis(context, CharRun(), tail);
    }
    // No separator: characters go from the middle, the start keeping the odd one.
    for (std::size_t keep = line.size(); keep-- > 0;) {
        const std::size_t front = (keep + 1) / 2;
        const std::size_t back = keep / 2;
        CharRun candidate = WithEllipsis(
            context, CharRun(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(front)),
            CharRun(line.end() - static_cast<std::ptrdiff_t>(back), line.end()));
        if (Measure(context, candidate) <= maxWidth) {
            return candidate;
        }
    }
    return WithEllipsis(context, CharRun(), CharRun());
}

void ApplyEllipsis(const Context& context, CharRun& line, bool lastLine, int maxWidth) {
    if (Measure(context, line) <= maxWidth) {
        return;
    }
    if (context.Has(DT_PATH_ELLIPSIS)) {
        line = PathEllipsis(context, line, maxWidth);
    }
    const bool shortenEnd =
        context.Has(DT_WORD_ELLIPSIS) || (context.Has(DT_END_ELLIPSIS) && lastLine);
    if (shortenEnd && Measure(context, line) > maxWidth) {
        line = EndEllipsis(context, line, maxWidth);
    }
}

std::string Join(const Char* first, const Char* last) {
    std::string text;
    for (const Char* c = first; c != last; ++c) {
        text.append(c->bytes);
    }
    return text;
}

// Lays one line at (x, y): one run, or one run per piece between expanded tabs.
void EmitLine(const Context& context, const CharRun& line, int x, int y, TextLayout& layout) {
    const Char* begin = line.data();
    const Char* end = line.data() + line.size();
    const Char* mnemonic = nullptr;
    if (!context.Has(DT_HIDEPREFIX)) {
        for (const Char* c = begin; c != end; ++c) {
            if (c->mnemonic) {
                mnemonic = c;
            }
        }
    }
    const Char* pieceStart = begin;
    while (true) {
        const Char* pieceEnd = pieceStart;
        while (pieceEnd != end && !(context.ExpandsTabs() && pieceEnd->codePoint == '\t')) {
            ++pieceEnd;
        }
        const int offset = Measure(context, begin, pieceStart);
        LaidLine laid;
        laid.x = x + offset;
        laid.y = y;
        laid.width = Measure(context, pieceStart, pieceEnd, offset);
        if (!context.Has(DT_PREFIXONLY)) {
            laid.text = Join(pieceStart, pieceEnd);
        }
        if (mnemonic != nullptr && mnemonic >= pieceStart && mnemonic < pieceEnd) {
            laid.hasUnderline = true;
            laid.underlineLeft = x + Measure(context, begin, mnemonic);
            laid.underlineRight = laid.underlineLeft + mnemonic->advance;
        }
        if (!laid.text.empty() || laid.hasUnderline || pieceEnd == end) {
            layout.lines.push_back(std::move(laid));
        }
        if (pieceEnd == end) {
            break;
        }
        pieceStart = pieceEnd + 1;
    }
}

} // namespace

TextLayout LayoutText(const FontFace& face, std::string_view text, const RECT& rect, UINT format) {
    const FontMetrics& metrics = face.Metrics();
    const Context context{face, format, 8 * metrics.aveCharWidth, face.Advance(kDot)};
    const int rectWidth = rect.right - rect.left;
    const int lineHeight =
        metrics.height + (context.Has(DT_EXTERNALLEADING) ? metrics.externalLeading : 0);

    std::vector<CharRun> lines;
    const bool wrap = context.Has(DT_WORDBREAK) && !context.Has(DT_SINGLELINE);
    for (const CharRun& paragraph : SplitParagraphs(context, Decode(context, text))) {
        if (wrap && !paragraph.empty()) {
            WrapParagraph(context, paragraph, rectWidth, lines);
        } else {
            lines.push_back(paragraph);
        }
    }
    if (context.Has(DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ApplyEllipsis(context, lines[i], i + 1 == lines.size(), rectWidth);
        }
    }

    TextLayout layout;
    layout.clipped = !context.Has(DT_NOCLIP);
    layout.clipRect = rect;
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    int y = rect.top;
    if (context.Has(DT_SINGLELINE) && context.Has(DT_VCENTER)) {
        y = (rect.top + rect.bottom - textHeight) / 2;
    } else if (context.Has(DT_SINGLELINE) && context.Has(DT_BOTTOM)) {
        y = rect.bottom - textHeight;
    }
    int widest = 0;
    for (const CharRun& line : lines) {
        const int width = Measure(context, line);
        widest = std::max(widest, width);
        int x = rect.left;
        if (context.Has(DT_CENTER)) {
            x = (rect.left + rect.right - width) / 2;
        } else if (context.Has(DT_RIGHT)) {
            x = rect.right - width;
        }
        EmitLine(context, line, x, y, layout);
        y += lineHeight;
    }
    layout.height = lines.empty() ? 0 : y - rect.top;
    layout.bounds = {rect.left, rect.top, rect.left + widest, rect.top + textHeight};
    return layout;
}
