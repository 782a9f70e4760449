#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_face.h"

#include <gtest/gtest.h>

namespace {

// Every one-line label of the programs' dialog templates, in the font it is drawn with, against
// the width its box gets in pixels: a text wider than its box wraps its last word out of the
// one line the box shows. The main window's labels use the dialog font; the About box's link
// labels draw with the GUI font.
struct Label {
    const char* text;
    bool guiFont;
    int boxDialogUnits;
};

constexpr Label kLabels[] = {
    {"Frequency", false, 34},
    {"(Hz) to", false, 22},
    {"(Hz)", false, 14},
    {"Delay", false, 19},
    {"Step", false, 16},
    {"사운드 설정", false, 43},
    {"컴퓨터 사운드 테스트", false, 77},
    {"시작 시 실행하기", false, 61},
    {"Veltrane Version 1.0", true, 81},
    {"(C) 2004", true, 61},
    {"Korvath Co LTD", true, 46},
};

constexpr const char* kLatinLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

TEST(LabelFit, EveryTemplateLabelFitsItsBoxOnOneLine) {
    const auto dialogFace = FontFace::Get(DialogFontStandIn());
    const auto guiFace = FontFace::Get(GuiFontStandIn());
    // The horizontal base unit the dialog manager derives from the dialog font.
    const int baseUnit = (dialogFace->Advance(kLatinLetters) + 26) / 52;
    ASSERT_EQ(baseUnit, 7);
    for (const Label& label : kLabels) {
        const int box = (label.boxDialogUnits * baseUnit + 2) / 4;
        const FontFace& face = label.guiFont ? *guiFace : *dialogFace;
        EXPECT_LE(face.Advance(label.text), box) << label.text;
    }
}

// Text in the UI face that mixes Hangul and Latin keeps one baseline and one cell, and the
// Latin letters are proportional: an "i" is narrower than an "M".
TEST(LabelFit, UiFaceLatinLettersAreProportional) {
    for (const FontRequest& request : {DialogFontStandIn(), GuiFontStandIn()}) {
        const auto face = FontFace::Get(request);
        EXPECT_EQ(face->Metrics().faceName, kUiFamily);
        EXPECT_LT(face->Advance("i"), face->Advance("M"));
        EXPECT_EQ(face->Advance("사운드 Hz"), face->Advance("사운드") + face->Advance(" Hz"));
    }
}

} // namespace
