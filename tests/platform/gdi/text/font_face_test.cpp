#include "coverage_sink.h"
#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_face.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kLatinLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Dialog base units as a dialog derives them from its font: the average width of the Latin
// letters, rounded, and the cell height.
TEST(StandInFaces, DialogFontGivesTheDesignedBaseUnits) {
    const auto face = FontFace::Get(DialogFontStandIn());
    const FontMetrics& metrics = face->Metrics();
    EXPECT_EQ(metrics.faceName, "Baekmuk Gulim");
    EXPECT_EQ((face->Advance(kLatinLetters) + 26) / 52, 7);
    EXPECT_EQ(metrics.aveCharWidth, 7);
    EXPECT_EQ(metrics.ascent, 9);
    EXPECT_EQ(metrics.descent, 3);
    EXPECT_EQ(metrics.height, 12);
    EXPECT_EQ(metrics.internalLeading, 1); // a cell of 12 over an 11-pixel em
    EXPECT_EQ(metrics.weight, 400);
}

TEST(StandInFaces, GuiFontIsTheUiFaceAtTwelvePixels) {
    const FontMetrics& metrics = FontFace::Get(GuiFontStandIn())->Metrics();
    EXPECT_EQ(metrics.faceName, "Baekmuk Gulim");
    EXPECT_EQ(metrics.height, 13); // menus measure 20-pixel items from it
    EXPECT_EQ(metrics.ascent, 10);
    EXPECT_EQ(metrics.internalLeading, 1);
}

TEST(StandInFaces, SystemFontIsABoldFaceSixteenPixelsHigh) {
    const auto face = FontFace::Get(SystemFontStandIn());
    const FontMetrics& metrics = face->Metrics();
    EXPECT_EQ(metrics.faceName, "NanumGothic");
    EXPECT_EQ(metrics.weight, 700);
    EXPECT_EQ(metrics.height, 16);
    EXPECT_EQ(metrics.aveCharWidth, 8);
    // NanumGothic has a bold face of its own, so nothing is overstruck: the advances are
    // those of the font (the bold and regular Latin letters happen to be as wide).
    FontRequest regular = SystemFontStandIn();
    regular.weight = 400;
    EXPECT_EQ(FontFace::Get(regular)->Advance(kLatinLetters), face->Advance(kLatinLetters));
}

TEST(StandInFaces, TheProgramsFaceNamesAllDrawWithTheUiFace) {
    const int reference = FontFace::Get(DialogFontStandIn())->Advance(kLatinLetters);
    for (const char* name : {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Tahoma", "Verdana",
                             "굴림", "Gulim", "돋움", "", "No Such Face Anywhere"}) {
        FontRequest request;
        request.height = -11;
        request.faceName = name;
        const auto face = FontFace::Get(request);
        EXPECT_EQ(face->Metrics().faceName, "Baekmuk Gulim") << name;
        EXPECT_EQ(face->Advance(kLatinLetters), reference) << name;
    }
}

TEST(StandInFaces, AnInstalledFamilyAskedForByNameIsUsed) {
    FontRequest request;
    request.height = -12;
    request.faceName = "DejaVu Sans";
    EXPECT_EQ(FontFace::Get(request)->Metrics().faceName, "DejaVu Sans");
}

// LOGFONT heights: negative asks for the em, positive for the whole cell.
TEST(FontHeights, PositiveHeightIsTheCellNegativeTheEm) {
    struct Case {
        LONG height;
        const char* face;
        int cell;
        int ascent;
    };
    const Case cases[] = {
        {-11, "MS Shell Dlg", 12, 9}, {12, "MS Shell Dlg", 12, 9}, {-12, "MS Shell Dlg", 13, 10},
        {13, "MS Shell Dlg", 13, 10}, {16, "System", 16, 12},      {-16, "MS Shell Dlg", 17, 13},
        {0, "MS Shell Dlg", 13, 10},
    };
    for (const Case& c : cases) {
        FontRequest request;
        request.height = c.height;
        request.faceName = c.face;
        const FontMetrics& metrics = FontFace::Get(request)->Metrics();
        EXPECT_EQ(metrics.height, c.cell) << c.height << " " << c.face;
        EXPECT_EQ(metrics.ascent, c.ascent) << c.height << " " << c.face;
        EXPECT_EQ(metrics.ascent + metrics.descent, metrics.height);
    }
    // A cell height and the em it comes down to measure text alike.
    FontRequest cell;
    cell.height = 12;
    EXPECT_EQ(FontFace::Get(cell)->Advance("Frequency"),
              FontFace::Get(DialogFontStandIn())->Advance("Frequency"));
}

TEST(FontHeights, AbsurdHeightsStayBounded) {
    for (LONG height : {-2000000000, 2000000000}) {
        FontRequest request;
        request.height = height;
        const auto face = FontFace::Get(request);
        EXPECT_GT(face->Metrics().height, 0);
        EXPECT_LE(face->Metrics().height, 2000);
    }
}

TEST(SimulatedBold, OverstrikesOnePixelAndWidensEveryAdvance) {
    FontRequest bold = GuiFontStandIn();
    bold.weight = 700;
    const auto regularFace = FontFace::Get(GuiFontStandIn());
    const auto boldFace = FontFace::Get(bold);
    EXPECT_EQ(boldFace->Metrics().weight, 700);
    EXPECT_EQ(boldFace->Metrics().height, regularFace->Metrics().height);
    EXPECT_EQ(boldFace->Advance("&Open"), regularFace->Advance("&Open") + 5);
    EXPECT_EQ(boldFace->Advance("열기"), regularFace->Advance("열기") + 2);
}

TEST(FaceCache, TheSameRequestGivesTheSameFace) {
    FontRequest underlined = GuiFontStandIn();
    underlined.underline = true;
    EXPECT_EQ(FontFace::Get(GuiFontStandIn()), FontFace::Get(GuiFontStandIn()));
    EXPECT_NE(FontFace::Get(GuiFontStandIn()), FontFace::Get(underlined));
    EXPECT_TRUE(FontFace::Get(underlined)->Metrics().underline);
}

// The banner's worker and the UI thread measure and draw at once; run under TSan this finds
// any unguarded glyph cache or FreeType face. The face is fresh, so the threads fill its
// glyph cache together.
TEST(FaceThreads, MeasuringAndDrawingFromManyThreadsAgree) {
    FontRequest request;
    request.height = -15;
    request.faceName = "Tahoma";
    const std::string text = "본 프로그램은 모기퇴치용 무료 프로그램 Veltrane 1.0";
    std::vector<int> widths(4, 0);
    std::vector<CoverageSink> sinks(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const auto face = FontFace::Get(request);
                widths[t] = face->Advance(text);
                face->Draw(sinks[t], 0, 20, text, RGB(0, 0, 0));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto face = FontFace::Get(request);
    CoverageSink alone;
    face->Draw(alone, 0, 20, text, RGB(0, 0, 0));
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(widths[t], face->Advance(text));
        EXPECT_EQ(sinks[t].pixels, alone.pixels);
    }
}

} // namespace
