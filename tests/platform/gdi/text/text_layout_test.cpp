/*
 * Checks the lines, positions and sizes that LayoutText computes for the DT_ formats, and then
 * that DrawTextLayout puts ink where the layout says. Most tests are tables whose expected widths
 * and heights are measured with the fixture's face, the same one that is passed to the layout;
 * with two different faces the sums would no longer agree. Layout and drawing are separate steps,
 * and drawing takes the finished TextLayout together with the face and a sink.
 */
#include "coverage_sink.h"
#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/text_layout.h"
#include "platform/gdi/text/utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    const FontFace& Face() const { return *m_face; }
    // The advance in pixels of the text as given: an '&' is measured like any other character, so
    // expected texts are passed without their prefixes.
    int W(const std::string& text) const { return m_face->Advance(text); }
    int LineHeight() const { return m_face->Metrics().height; }

    // Keeps the layout's order. With expanded tabs the runs of one row are separate entries, so
    // the count may exceed the number of rows.
    static std::vector<std::string> Texts(const TextLayout& layout) {
        std::vector<std::string> texts;
        for (const LaidLine& line : layout.lines) {
            texts.push_back(line.text);
        }
        return texts;
    }

    // Owns the face for as long as the test runs, which keeps the reference from Face() valid.
    std::shared_ptr<const FontFace> m_face = FontFace::Get(DialogFontStandIn());
};

using Lines = std::vector<std::string>;

// Line breaking: each case gives the rectangle's width as the width of a piece of text, so the
// table does not depend on the face's exact advances.
TEST_F(TextLayoutTest, BreaksLinesAsTheFormatSays) {
    struct Case {
        const char* text;
        std::string widthOf; // the rectangle is as wide as this text
        UINT format;
        Lines lines;
    };
    // Spaces at a break belong to neither line, but leading spaces stay. A word too wide for the
    // rectangle gets its own line and sticks out, unless DT_EDITCONTROL allows a cut between
    // characters. "\r\n" is one break, a final break adds no line, and DT_SINGLELINE drops break
    // characters altogether, giving "ab". Text of spaces yields one empty line, empty text none.
    const Case cases[] = {
        {"Frequency (Hz) to", "Frequency (Hz)", DT_WORDBREAK, {"Frequency (Hz)", "to"}},
        {"Frequency (Hz) to", "Frequency (Hz) t", DT_WORDBREAK, {"Frequency (Hz)", "to"}},
        {"Frequency (Hz) to", "Frequency (Hz) to", DT_WORDBREAK, {"Frequency (Hz) to"}},
        {"one   two", "one", DT_WORDBREAK, {"one", "two"}},
        {"  lead", "  lead", DT_WORDBREAK, {"  lead"}},
        {"a extraordinarily b", "a ", DT_WORDBREAK, {"a", "extraordinarily", "b"}},
        {"a extraordinarily",
         "extraord",
         DT_WORDBREAK | DT_EDITCONTROL,
         {"a", "extraord", "inarily"}},
        {"가나다라마바", "가나다", DT_WORDBREAK | DT_EDITCONTROL, {"가나다", "라마바"}},
        {"   ", "x", DT_WORDBREAK, {""}},
        {"첫 줄\r\n둘째 줄\n셋째\r넷째", "x", 0, {"첫 줄", "둘째 줄", "셋째", "넷째"}},
        {"a\n\nb\n", "x", 0, {"a", "", "b"}},
        {"a\r\nb", "x", DT_SINGLELINE, {"ab"}},
        {"long line with spaces", "x", DT_SINGLELINE | DT_WORDBREAK, {"long line with spaces"}},
        {"본 프로그램은 모기퇴치용 무료",
         "본 프로그램은 모기퇴",
         DT_WORDBREAK,
         {"본 프로그램은", "모기퇴치용 무료"}},
        {"", "x", DT_WORDBREAK, {}},
    };
    for (const Case& c : cases) {
        // The left edge is 0, so the right edge equals the available width. The height of 500 is
        // more than any case needs.
        const RECT rect{0, 0, W(c.widthOf), 500};
        const TextLayout layout = LayoutText(Face(), c.text, rect, c.format);
        EXPECT_EQ(Texts(layout), c.lines) << c.text;
        // Empty text has no lines and so must report a height of 0.
        EXPECT_EQ(layout.height, static_cast<int>(c.lines.size()) * LineHeight()) << c.text;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            EXPECT_EQ(layout.lines[i].y, static_cast<int>(i) * LineHeight()) << c.text;
            EXPECT_EQ(layout.lines[i].width, W(layout.lines[i].text)) << c.text;
        }
    }
}

// '&' marks the next character; "&&" is a plain '&'.
TEST_F(TextLayoutTest, PrefixCharactersAreRemovedAndUnderlined) {
    struct Case {
        const char* text;
        UINT format;
        const char* shown;
        const char* before; // the shown text before the underlined character, if any
        // Null where no underline is expected; the checks on its position are then skipped.
        const char* marked;
    };
    // Prefixes are read from left to right: in "&&&a" the first two make a plain '&' and the third
    // marks the "a". With several marks the last one wins, and a lone '&' at the end is dropped.
    // DT_NOPREFIX leaves the text untouched, while DT_HIDEPREFIX still removes the prefixes but
    // reports no underline.
    const Case cases[] = {
        {"&File", 0, "File", "", "F"},
        {"E&xit", 0, "Exit", "E", "x"},
        {"S&top", DT_SINGLELINE, "Stop", "S", "t"},
        {"확인(&O)", 0, "확인(O)", "확인(", "O"},
        {"&확인", 0, "확인", "", "확"},
        {"Save && Quit", 0, "Save & Quit", nullptr, nullptr},
        {"&&&a", 0, "&a", "&", "a"},
        {"&a&b", 0, "ab", "a", "b"},
        {"end&", 0, "end", nullptr, nullptr},
        {"&File", DT_NOPREFIX, "&File", nullptr, nullptr},
        {"a && b", DT_NOPREFIX, "a && b", nullptr, nullptr},
        {"&File", DT_HIDEPREFIX, "File", nullptr, nullptr},
        {"Save && &Quit", DT_HIDEPREFIX, "Save & Quit", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const TextLayout layout = LayoutText(Face(), c.text, RECT{20, 5, 400, 100}, c.format);
        // Asserted, not just expected, because the next line indexes the first entry.
        ASSERT_EQ(layout.lines.size(), 1u) << c.text;
        const LaidLine& line = layout.lines[0];
        EXPECT_EQ(line.text, c.shown) << c.text;
        EXPECT_EQ(line.hasUnderline, c.marked != nullptr) << c.text;
        if (c.marked != nullptr) {
            // Underline positions include the rectangle's left edge: "E&xit" is marked from 20 +
            // W("E") to that plus W("x").
            EXPECT_EQ(line.underlineLeft, 20 + W(c.before)) << c.text;
            EXPECT_EQ(line.underlineRight, 20 + W(c.before) + W(c.marked)) << c.text;
        }
    }
}

TEST_F(TextLayoutTest, PrefixOnlyKeepsTheUnderlineAndDropsTheText) {
    const TextLayout layout = LayoutText(Face(), "E&xit", RECT{0, 0, 200, 20}, DT_PREFIXONLY);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text, "");
    EXPECT_TRUE(layout.lines[0].hasUnderline);
    EXPECT_EQ(layout.lines[0].underlineLeft, W("E"));
    // The width is still that of the whole shown text, so the underline falls where it would under
    // the visible word.
    EXPECT_EQ(layout.lines[0].width, W("Exit"));
}

// Ellipses: the result fits, keeps as much as can be kept, and never splits a character.
TEST_F(TextLayoutTest, EllipsesShortenWhatDoesNotFit) {
    struct Case {
        const char* text;
        std::string widthOf;
        UINT format;
        Lines lines;
    };
    // "Freq...." offers one dot's width more than "Freq...", which is too little for another
    // letter, so the result stays the same. A path keeps its last component and loses characters
    // before it; without a separator the middle goes, as in "abc...hij". If the last component
    // alone is too wide, DT_END_ELLIPSIS shortens that as well.
    const Case cases[] = {
        {"Frequency", "Freq...", DT_END_ELLIPSIS, {"Freq..."}},
        {"Frequency", "Freq....", DT_END_ELLIPSIS, {"Freq..."}},
        {"Frequency", "Frequency", DT_END_ELLIPSIS, {"Frequency"}},
        {"컴퓨터 사운드 테스트", "컴퓨터 사...", DT_SINGLELINE | DT_END_ELLIPSIS, {"컴퓨터 사..."}},
        {"Delay Step", "Delay S...", DT_WORD_ELLIPSIS, {"Delay S..."}},
        {"C:\\Program Files\\Veltrane\\kestrune.exe",
         "C:\\Pro...\\kestrune.exe",
         DT_PATH_ELLIPSIS,
         {"C:\\Pro...\\kestrune.exe"}},
        {"/usr/local/bin/kestrune", "/us.../kestrune", DT_PATH_ELLIPSIS, {"/us.../kestrune"}},
        {"abcdefghij", "abc...hij", DT_PATH_ELLIPSIS, {"abc...hij"}},
        {"C:\\dir\\averyveryverylongname.exe",
         "...\\averyvery...",
         DT_PATH_ELLIPSIS | DT_END_ELLIPSIS,
         {"...\\averyvery..."}},
        // With word breaks, an end ellipsis shortens only the end of the string; a word
        // ellipsis shortens every word too wide for its line.
        {"extraordinarily long words",
         "extraord...",
         DT_WORDBREAK | DT_END_ELLIPSIS,
         {"extraordinarily", "long", "words"}},
        {"reallylongwordy extraordinarily",
         "extraord...",
         DT_WORDBREAK | DT_END_ELLIPSIS,
         {"reallylongwordy", "extraord..."}},
        {"extraordinarily long words",
         "extraord...",
         DT_WORDBREAK | DT_WORD_ELLIPSIS,
         {"extraord...", "long", "words"}},
    };
    for (const Case& c : cases) {
        const RECT rect{0, 0, W(c.widthOf), 100};
        const TextLayout layout = LayoutText(Face(), c.text, rect, c.format);
        EXPECT_EQ(Texts(layout), c.lines) << c.text;
        for (const LaidLine& line : layout.lines) {
            EXPECT_EQ(line.width, W(line.text)) << c.text;
            // Steps through the line by decoded characters. None of the inputs contains the
            // replacement character, so finding one means that the cut fell inside a multi-byte
            // sequence.
            for (std::size_t offset = 0; offset < line.text.size();) {
                const Utf8Char decoded = DecodeUtf8At(line.text, offset);
                EXPECT_NE(decoded.codePoint, kReplacementCharacter) << line.text;
                offset += decoded.length;
            }
        }
    }
}

TEST_F(TextLayoutTest, AnEllipsisTakesTheMnemonicAlongWhenItCutsIt) {
    // Leaves room for three letters and the dots. The marked "t" of the first text is among those
    // letters and keeps its underline; the marked "w" of the second is cut away and its underline
    // must go too.
    const RECT rect{0, 0, W("Sto..."), 20};
    const TextLayout kept = LayoutText(Face(), "S&top the sweep", rect, DT_END_ELLIPSIS);
    ASSERT_EQ(Texts(kept), Lines{"Sto..."});
    EXPECT_TRUE(kept.lines[0].hasUnderline);
    const TextLayout cut = LayoutText(Face(), "Stop the s&weep", rect, DT_END_ELLIPSIS);
    ASSERT_EQ(Texts(cut), Lines{"Sto..."});
    EXPECT_FALSE(cut.lines[0].hasUnderline);
}

TEST_F(TextLayoutTest, CalcRectBoundsTheWidestLineAndAllLines) {
    struct Case {
        const char* text;
        RECT rect;
        UINT format;
        // The expected line that sets the right edge, written without its prefix.
        std::string widest;
        int lines;
    };
    // The bounds may shrink or grow. The first case comes down from a width of 1000 to that of
    // "File", while the third exceeds its 15 pixels because a long word is not cut. Empty text
    // leaves a box of no size at the top left corner, (3, 4).
    const Case cases[] = {
        {"&File", {10, 20, 1010, 20}, DT_CALCRECT | DT_SINGLELINE, "File", 1},
        {"ab\ncdef\ng", {0, 0, 0, 0}, DT_CALCRECT, "cdef", 3},
        {"a extraordinarily b", {5, 5, 20, 5}, DT_CALCRECT | DT_WORDBREAK, "extraordinarily", 3},
        {"시작 시 실행하기", {0, 0, 1000, 0}, DT_CALCRECT | DT_WORDBREAK, "시작 시 실행하기", 1},
        {"", {3, 4, 100, 100}, DT_CALCRECT, "", 0},
    };
    for (const Case& c : cases) {
        const TextLayout layout = LayoutText(Face(), c.text, c.rect, c.format);
        EXPECT_EQ(layout.bounds.left, c.rect.left) << c.text;
        EXPECT_EQ(layout.bounds.top, c.rect.top) << c.text;
        EXPECT_EQ(layout.bounds.right, c.rect.left + W(c.widest)) << c.text;
        EXPECT_EQ(layout.bounds.bottom, c.rect.top + c.lines * LineHeight()) << c.text;
        EXPECT_EQ(layout.height, c.lines * LineHeight()) << c.text;
    }
}

TEST_F(TextLayoutTest, AlignsEachLineInTheRectangle) {
    const RECT rect{10, 40, 210, 100};
    struct Case {
        UINT format;
        int x; // of "Delay"
        int y; // of the first line
        // Measured from the top of the rectangle to the bottom of the text, so it exceeds the line
        // height when the line is moved down.
        int height;
    };
    const int w = W("Delay");
    const int h = LineHeight();
    // The rectangle is 200 wide and 60 high. With a line height of 12, DT_VCENTER puts the top at
    // (140 - 12) / 2 = 64 and reports 64 + 12 - 40 = 36; DT_BOTTOM puts it at 88 and reports the
    // full 60.
    const Case cases[] = {
        {DT_SINGLELINE, 10, 40, h},
        {DT_SINGLELINE | DT_CENTER, (10 + 210 - w) / 2, 40, h},
        {DT_SINGLELINE | DT_RIGHT, 210 - w, 40, h},
        {DT_SINGLELINE | DT_VCENTER, 10, (40 + 100 - h) / 2, (40 + 100 - h) / 2 + h - 40},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 210 - w, 100 - h, 60},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, (10 + 210 - w) / 2, (40 + 100 - h) / 2,
         (40 + 100 - h) / 2 + h - 40},
        // Vertical placement is for single lines only.
        {DT_VCENTER, 10, 40, h},
        {DT_BOTTOM | DT_CENTER, (10 + 210 - w) / 2, 40, h},
    };
    for (const Case& c : cases) {
        const TextLayout layout = LayoutText(Face(), "Delay", rect, c.format);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].x, c.x) << c.format;
        EXPECT_EQ(layout.lines[0].y, c.y) << c.format;
        EXPECT_EQ(layout.height, c.height) << c.format;
    }
    // Every line of a wrapped text is aligned on its own.
    const TextLayout wrapped =
        LayoutText(Face(), "Step\nFrequency", rect, DT_CENTER | DT_WORDBREAK);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    // The edges are added before halving, so the rounding matches that of the single-line cases
    // above.
    EXPECT_EQ(wrapped.lines[0].x, (10 + 210 - W("Step")) / 2);
    EXPECT_EQ(wrapped.lines[1].x, (10 + 210 - W("Frequency")) / 2);
}

TEST_F(TextLayoutTest, ExpandedTabsLayRunsAtEightAverageCharacters) {
    // Tab stops count from the rectangle's left edge. With an average width of 7 the stop is 56,
    // and "Open" ends before it, so the second run starts at 4 + 56 = 60.
    const int stop = 8 * Face().Metrics().aveCharWidth;
    const TextLayout layout =
        LayoutText(Face(), "Open\tCtrl+&O", RECT{4, 0, 400, 20}, DT_EXPANDTABS | DT_SINGLELINE);
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    ASSERT_EQ(Texts(layout), (Lines{"Open", "Ctrl+O"}));
    EXPECT_EQ(layout.lines[0].x, 4);
    EXPECT_EQ(layout.lines[1].x, 4 + stop);
    // The two runs are separate entries but share one row.
    EXPECT_EQ(layout.lines[1].y, layout.lines[0].y);
    EXPECT_FALSE(layout.lines[0].hasUnderline);
    EXPECT_TRUE(layout.lines[1].hasUnderline);
    EXPECT_EQ(layout.lines[1].underlineLeft, 4 + stop + W("Ctrl+"));
    EXPECT_EQ(layout.bounds.right, 4 + stop + W("Ctrl+O"));

    const TextLayout right =
        LayoutText(Face(), "a\tb", RECT{0, 0, 400, 20}, DT_EXPANDTABS | DT_SINGLELINE | DT_RIGHT);
    ASSERT_EQ(right.lines.size(), 2u);
    // With right alignment the last run must end at the edge, its tab distance included.
    EXPECT_EQ(right.lines[1].x + right.lines[1].width, 400);
}

TEST_F(TextLayoutTest, ExternalLeadingAndNoClipAreHonoured) {
    const TextLayout leading = LayoutText(Face(), "a\nb", RECT{0, 0, 100, 100}, DT_EXTERNALLEADING);
    // The rectangle starts at 0, so the second line's y is one full line step: the cell plus the
    // external leading.
    EXPECT_EQ(leading.lines[1].y, LineHeight() + Face().Metrics().externalLeading);
    EXPECT_TRUE(LayoutText(Face(), "a", RECT{0, 0, 1, 1}, 0).clipped);
    // The text and the tiny rectangle are the same as above, so the flag alone decides.
    EXPECT_FALSE(LayoutText(Face(), "a", RECT{0, 0, 1, 1}, DT_NOCLIP).clipped);
}

// Drawing a layout: the text lands where the layout put it, clipped to the rectangle unless
// DT_NOCLIP, with the mnemonic underline under its character.
TEST_F(TextLayoutTest, DrawingFollowsTheLayoutAndItsClip) {
    // Wide enough for the first three letters only, so the rest of "Frequency" has to be cut or,
    // with DT_NOCLIP, run past the edge.
    const RECT rect{10, 10, 10 + W("Fre"), 30};
    CoverageSink clipped;
    DrawTextLayout(Face(), clipped, LayoutText(Face(), "Frequency", rect, DT_SINGLELINE),
                   RGB(1, 2, 3));
    EXPECT_GE(clipped.MinX(), 10);
    EXPECT_LT(clipped.MaxX(), rect.right);
    CoverageSink free;
    DrawTextLayout(Face(), free, LayoutText(Face(), "Frequency", rect, DT_SINGLELINE | DT_NOCLIP),
                   RGB(1, 2, 3));
    EXPECT_GT(free.MaxX(), rect.right);

    CoverageSink plain;
    // The layouts below start at y = 0, so their baseline is the ascent; drawing there directly
    // gives a picture to compare with.
    Face().Draw(plain, 0, Face().Metrics().ascent, "Exit", RGB(1, 2, 3));
    CoverageSink marked;
    DrawTextLayout(Face(), marked, LayoutText(Face(), "E&xit", RECT{0, 0, 100, 20}, 0),
                   RGB(1, 2, 3));
    // The underline adds exactly one pixel per column of the "x", so it is one row thick and
    // covers no pixel that already has ink.
    EXPECT_EQ(marked.Inked() - plain.Inked(), W("x")) << marked.Picture();
    CoverageSink hidden;
    DrawTextLayout(Face(), hidden, LayoutText(Face(), "E&xit", RECT{0, 0, 100, 20}, DT_HIDEPREFIX),
                   RGB(1, 2, 3));
    // Compares whole pixel maps, so the hidden prefix may neither leave a mark nor shift a letter.
    EXPECT_EQ(hidden.pixels, plain.pixels);
}

} // namespace
