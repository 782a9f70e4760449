#include "platform/gdi/text/face_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Face names the programs' resources, stock objects and the Korean system used for their
// interface text. All of them are drawn with the UI face, which covers Hangul and Latin.
constexpr std::array kUiFaceNames = {
    "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Microsoft Sans Serif",
    "Tahoma",       "Verdana",        "Arial",         "Helv",
    "Gulim",        "GulimChe",       "Dotum",         "DotumChe",
    "New Gulim",    "굴림",           "굴림체",        "돋움",
    "돋움체",       "새굴림",
};

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string StandInFamily(std::string_view faceName) {
    if (faceName.empty()) {
        return kUiFamily;
    }
    for (const char* name : kUiFaceNames) {
        if (EqualIgnoringAsciiCase(faceName, name)) {
            return kUiFamily;
        }
    }
    if (EqualIgnoringAsciiCase(faceName, "System")) {
        return kSystemFamily;
    }
    return std::string(faceName);
}

FontRequest DialogFontStandIn() {
    FontRequest request;
    request.height = -11; // 8 points at 96 pixels per inch, rounded
    request.faceName = "MS Shell Dlg";
    return request;
}

FontRequest GuiFontStandIn() {
    FontRequest request;
    request.height = -12;
    request.faceName = kUiFamily;
    return request;
}

FontRequest SystemFontStandIn() {
    FontRequest request;
    request.height = 16;
    request.weight = 700;
    request.faceName = "System";
    return request;
}
