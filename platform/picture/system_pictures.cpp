/*
 * Builds the system's cursors from text maps, one character to a pixel. The result has the same
 * form as an image decoded from a resource, so the icon loader scales and masks both alike. Each
 * map is made on first use and then kept.
 */
#include "platform/picture/system_pictures.h"

#include <string>
#include <vector>

namespace {

// 'X' black, '.' white, ' ' transparent (masked).
DecodedImage FromMap(int size, const std::vector<std::string>& rows, int hotX, int hotY) {
    DecodedImage image;
    image.width = image.height = size;
    // Any depth but 32 makes the icon loader go by the mask and ignore the alpha byte.
    image.bitCount = 1;
    image.hotSpotX = hotX;
    image.hotSpotY = hotY;
    // Every pixel starts black and masked, so short rows and missing rows are transparent without
    // padding.
    image.pixels.assign(static_cast<std::size_t>(size * size), 0x00000000u);
    image.mask.assign(static_cast<std::size_t>(size * size), 1);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            // A row must not be longer than size, or it would run on into the next one, and there
            // must be no more than size rows.
            const std::size_t at = y * static_cast<std::size_t>(size) + x;
            if (rows[y][x] == 'X' || rows[y][x] == '.') {
                image.pixels[at] = rows[y][x] == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
                image.mask[at] = 0;
            }
        }
    }
    return image;
}

const std::vector<std::string>& ArrowRows() {
    static const std::vector<std::string> rows{
        "X",           "XX",           "X.X",        "X..X",      "X...X",
        "X....X",      "X.....X",      "X......X",   "X.......X", "X........X",
        "X.........X", "X......XXXXX", "X...X..X",   "X..XX..X",  "X.X  X..X",
        "XX   X..X",   "X     X..X",   "      X..X", "       XX",
    };
    return rows;
}

const std::vector<std::string>& IbeamRows() {
    static const std::vector<std::string> rows{
        "XXX XXX", "   X", "   X", "   X", "   X", "   X", "   X", "   X",
        "   X",    "   X", "   X", "   X", "   X", "   X", "   X", "XXX XXX",
    };
    return rows;
}

const std::vector<std::string>& HandRows() {
    static const std::vector<std::string> rows{
        "      XX",           "     X..X",          "     X..X",          "     X..X",
        "     X..X",          "     X..XXX",        "     X..X..XXX",     "     X..X..X..XX",
        "     X..X..X..X.X",  " XX  X..X..X..X..X", "X..X X...........X", "X...XX...........X",
        " X...X...........X", "  X..............X", "   X.............X", "   X............X",
        "    X...........X",  "    X..........X",   "     X.........X",   "     X.........X",
        "      X.......X",    "      XXXXXXXXX",
    };
    return rows;
}

} // namespace

DecodedImage MakeSystemPicture(SystemPicture picture) {
    switch (picture) {
    case SystemPicture::ArrowCursor:
        // The hot spot is the arrow's tip, the single pixel of the first row.
        return FromMap(32, ArrowRows(), 0, 0);
    case SystemPicture::IbeamCursor:
        // Column 3 is the stem, and row 8 lies at the middle of the 16 rows.
        return FromMap(32, IbeamRows(), 3, 8);
    case SystemPicture::HandCursor:
        // Column 6 of row 0 is the first black pixel of the raised finger's tip.
        return FromMap(32, HandRows(), 6, 0);
    }
    // Reached only by a value that is none of the enumerators; the image is then a default one.
    return {};
}
