/*
 * Draws strings through FontFace into a CoverageSink and checks the recorded pixels: where the ink
 * starts and ends, how much there is and what shape it has. Expectations come mostly from
 * comparing two drawings or from the face's own metrics and advances, so measuring and drawing are
 * tested against each other. The Drawn helper makes the sink for most checks; a test that needs
 * several calls into one sink keeps its own.
 */
#include "coverage_sink.h"
#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_face.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The three channels differ, so a swapped or lost channel would show in the check of the sink's
// colours.
constexpr COLORREF kInk = RGB(12, 34, 56);

// The baseline lies between rows: with baseline 20, row 19 is the last one above it and row 20 the
// first one below.
CoverageSink Drawn(const FontFace& face, const std::string& text, int x = 10, int baseline = 20) {
    CoverageSink sink;
    face.Draw(sink, x, baseline, text, kInk);
    return sink;
}

// Thai is outside every stand-in face: what it draws is the missing-glyph box.
constexpr const char* kMissing = "\u0E01";

TEST(HangulGlyphs, AreDrawnAndAreNotTheMissingGlyphBox) {
    for (const FontRequest& request :
         {DialogFontStandIn(), GuiFontStandIn(), SystemFontStandIn()}) {
        const auto face = FontFace::Get(request);
        // Normalised shifts the ink to the origin, so the comparison is about shape and not about
        // side bearings.
        const auto box = Drawn(*face, kMissing).Normalised();
        const CoverageSink both = Drawn(*face, "주 창");
        EXPECT_GT(both.Inked(), 20) << both.Picture();
        for (const char* syllable : {"주", "창", "확", "인"}) {
            const CoverageSink sink = Drawn(*face, syllable);
            EXPECT_GT(sink.Inked(), 10) << syllable;
            EXPECT_NE(sink.Normalised(), box) << syllable << "\n" << sink.Picture();
        }
        // Two syllables with the same picture would mean a common placeholder other than the box.
        EXPECT_NE(Drawn(*face, "주").Normalised(), Drawn(*face, "창").Normalised());
    }
}

// The UI face draws black-and-white at its UI sizes (its gasp table asks for that); the
// system face draws grey edges.
TEST(GlyphRendering, BoldFacesDrawHeavier) {
    FontRequest regularSystem = SystemFontStandIn();
    regularSystem.weight = 400;
    FontRequest boldGui = GuiFontStandIn();
    boldGui.weight = 700;
    // The pairs cover both ways to get bold: a font file that has it and a regular face struck
    // twice.
    const std::pair<FontRequest, FontRequest> pairs[] = {
        {regularSystem, SystemFontStandIn()}, // a bold face of its own
        {GuiFontStandIn(), boldGui},          // overstruck
    };
    for (const auto& [regular, bold] : pairs) {
        const CoverageSink light = Drawn(*FontFace::Get(regular), "Start 시작");
        const CoverageSink heavy = Drawn(*FontFace::Get(bold), "Start 시작");
        // Bold must carry more than a quarter extra coverage: over 1250 where the light text has
        // 1000. Coverage is summed instead of counting pixels, so grey edges weigh in by their
        // strength.
        EXPECT_GT(heavy.TotalCoverage(), light.TotalCoverage() * 5 / 4) << heavy.Picture();
    }
}

// A character no face has is drawn as a box, not left out.
TEST(GlyphRendering, MissingCharactersShowAsABox) {
    const auto face = FontFace::Get(DialogFontStandIn());
    const CoverageSink box = Drawn(*face, kMissing, 0, 20);
    // The box leaves one empty column on each side of its advance and stands right on the
    // baseline.
    EXPECT_EQ(box.MinX(), 1);
    EXPECT_EQ(box.MaxX(), face->Advance(kMissing) - 2);
    EXPECT_EQ(box.MaxY(), 19);
    const int width = box.MaxX() - box.MinX() + 1;
    const int height = box.MaxY() - box.MinY() + 1;
    // The outline is one pixel thick and hollow. The two rows and two columns count each corner
    // twice, hence the 4: a 5 x 9 box has 10 + 18 - 4 = 24 pixels.
    EXPECT_EQ(box.Inked(), 2 * width + 2 * height - 4) << box.Picture();
}

TEST(GlyphRendering, FollowsEachFontsGaspTable) {
    // Counts the grey pixels, those neither empty nor full. Zero means purely black-and-white
    // drawing.
    auto partial = [](const CoverageSink& sink) {
        int count = 0;
        for (const auto& [point, value] : sink.pixels) {
            count += value != 0 && value != 255 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(partial(Drawn(*FontFace::Get(DialogFontStandIn()), "Frequency 사운드")), 0);
    EXPECT_EQ(partial(Drawn(*FontFace::Get(GuiFontStandIn()), "Frequency 사운드")), 0);
    EXPECT_GT(partial(Drawn(*FontFace::Get(SystemFontStandIn()), "Frequency 사운드")), 0);
}

// What is measured is what is drawn: ink stays inside the measured advance, and a string
// drawn whole matches its characters drawn one by one at the measured positions.
TEST(MeasureAndDraw, DrawnExtentMatchesTheAdvance) {
    FontRequest bold = GuiFontStandIn();
    bold.weight = 700;
    for (const FontRequest& request : {DialogFontStandIn(), GuiFontStandIn(), bold}) {
        const auto face = FontFace::Get(request);
        for (const std::string text : {"Frequency", "(Hz) to", "모기 퇴치용 v1.0", "WWW"}) {
            const CoverageSink whole = Drawn(*face, text, 10);
            EXPECT_GE(whole.MinX(), 10) << text;
            EXPECT_LT(whole.MaxX(), 10 + face->Advance(text)) << text;
            // The last ink must fall within the final three columns of the advance, so an advance
            // that is far too wide fails as well.
            EXPECT_GE(whole.MaxX(), 10 + face->Advance(text) - 3) << text;

            CoverageSink pieces;
            int x = 10;
            for (std::size_t i = 0; i < text.size();) {
                std::size_t length = 1;
                // Bytes of the form 10xxxxxx continue a UTF-8 character. A Hangul syllable takes
                // three bytes, so length grows from 1 to 3 and the syllable stays whole.
                while (i + length < text.size() && (text[i + length] & 0xC0) == 0x80) {
                    ++length;
                }
                const std::string one = text.substr(i, length);
                face->Draw(pieces, x, 20, one, kInk);
                x += face->Advance(one);
                i += length;
            }
            // Holds only while a string's advance is the plain sum of its characters' advances;
            // kerning between pairs would break it.
            EXPECT_EQ(x, 10 + face->Advance(text)) << text;
            EXPECT_EQ(pieces.Normalised(), whole.Normalised()) << text;
        }
    }
}

TEST(GlyphPlacement, SitsOnTheBaselineInsideTheCell) {
    const auto face = FontFace::Get(DialogFontStandIn());
    const FontMetrics& metrics = face->Metrics();
    // Baekmuk's letters reach a little below the baseline by design; they all end alike.
    EXPECT_EQ(Drawn(*face, "EH", 0, 50).MaxY(), Drawn(*face, "xo", 0, 50).MaxY());
    const CoverageSink all = Drawn(*face, "Ågjy|주창", 0, 50);
    // The cell runs from ascent rows above the baseline to descent rows below it, with the bottom
    // row excluded.
    EXPECT_GE(all.MinY(), 50 - metrics.ascent);
    EXPECT_LT(all.MaxY(), 50 + metrics.descent);
    // The sink counts each pixel it is handed a second time, so neighbouring glyphs may not
    // overlap even in their empty pixels.
    EXPECT_EQ(all.repeats, 0) << "a pixel was blended twice";
    EXPECT_EQ(all.colours, std::set<COLORREF>{kInk});
}

TEST(FontDecorations, UnderlineAndStrikeOutSpanTheAdvance) {
    FontRequest underlined = DialogFontStandIn();
    underlined.underline = true;
    FontRequest struck = DialogFontStandIn();
    struck.strikeOut = true;
    const auto plain = FontFace::Get(DialogFontStandIn());
    // Measured with the undecorated face, so a decoration that changed the advance would upset the
    // checks below.
    const int width = plain->Advance("Korvath");
    for (const FontRequest& request : {underlined, struck}) {
        const auto face = FontFace::Get(request);
        const CoverageSink sink = Drawn(*face, "Korvath", 10, 30);
        const CoverageSink bare = Drawn(*plain, "Korvath", 10, 30);
        int fullRows = 0;
        for (int y = sink.MinY(); y <= sink.MaxY(); ++y) {
            bool full = true;
            for (int x = 10; x < 10 + width; ++x) {
                const auto found = sink.pixels.find({x, y});
                // A row counts as full only if each column of the advance has coverage 255; a
                // missing or grey pixel rules it out.
                full = full && found != sink.pixels.end() && found->second == 255;
            }
            fullRows += full ? 1 : 0;
        }
        // Exactly one such row means that the line is one pixel thick and has no gaps between
        // letters or at the ends.
        EXPECT_EQ(fullRows, 1) << sink.Picture();
        EXPECT_GT(sink.Inked(), bare.Inked());
        EXPECT_EQ(sink.MinX(), 10);
        EXPECT_EQ(sink.MaxX(), 10 + width - 1);
    }
    // The underline sits under the baseline, inside the cell.
    const CoverageSink sink = Drawn(*FontFace::Get(underlined), "o", 0, 30);
    EXPECT_GE(sink.MaxY(), 30);
    EXPECT_LT(sink.MaxY(), 30 + plain->Metrics().descent);
}

// No stand-in has an italic face; italics are slanted outlines, leaning right.
TEST(FontDecorations, ItalicLeansRight) {
    FontRequest italic = DialogFontStandIn();
    italic.italic = true;
    const auto face = FontFace::Get(italic);
    EXPECT_TRUE(face->Metrics().italic);
    const CoverageSink sink = Drawn(*face, "l", 0, 30);
    auto leftmost = [&](int y) {
        for (int x = sink.MinX(); x <= sink.MaxX(); ++x) {
            const auto found = sink.pixels.find({x, y});
            if (found != sink.pixels.end() && found->second != 0) {
                return x;
            }
        }
        // Not reached for the rows asked about below, since MinY and MaxY are taken from inked
        // pixels.
        return -1;
    };
    EXPECT_GT(leftmost(sink.MinY()), leftmost(sink.MaxY())) << sink.Picture();
    // Slanting moves the ink but must leave the measured width as it was.
    EXPECT_EQ(face->Advance("Veltrane"), FontFace::Get(DialogFontStandIn())->Advance("Veltrane"));
}

TEST(MnemonicUnderline, IsOneFullRowUnderTheBaseline) {
    const auto face = FontFace::Get(DialogFontStandIn());
    CoverageSink sink;
    // The right end is excluded: from 5 to 12 gives the 7 columns 5 to 11.
    face->DrawUnderline(sink, 5, 12, 30, kInk);
    EXPECT_EQ(sink.Inked(), 7);
    EXPECT_EQ(sink.MinX(), 5);
    EXPECT_EQ(sink.MaxX(), 11);
    EXPECT_EQ(sink.MinY(), sink.MaxY());
    EXPECT_GT(sink.MinY(), 29);
    EXPECT_LT(sink.MinY(), 30 + face->Metrics().descent);
    CoverageSink none;
    // Equal ends make an empty underline.
    face->DrawUnderline(none, 12, 12, 30, kInk);
    EXPECT_EQ(none.Inked(), 0);
}

TEST(MalformedText, DrawsAndMeasuresWithoutSplittingAnything) {
    const auto face = FontFace::Get(DialogFontStandIn());
    // Holds a Hangul sequence missing its last byte, an overlong form and a value beyond U+10FFFF.
    // The literal is split before the "b" because a hex escape would otherwise swallow it as
    // another digit.
    const std::string broken = std::string("a\xED\x95") + "b\xC0\xAF" + "\xF4\x90\x80\x80";
    // The bad bytes must take up width and ink of their own and not vanish.
    EXPECT_GT(face->Advance(broken), face->Advance("ab"));
    EXPECT_GT(Drawn(*face, broken).Inked(), Drawn(*face, "ab").Inked());
    EXPECT_EQ(face->Advance(""), 0);
    EXPECT_EQ(Drawn(*face, "").Inked(), 0);
}

} // namespace
