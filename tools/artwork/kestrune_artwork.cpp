// Writes kestrune's icons, cursor and bitmaps into the folder given (kestrune/resources/).
#include "tools/artwork/image_writers.h"
#include "tools/artwork/motifs.h"

#include <cstdio>
#include <string>

using namespace artwork;

namespace {

MosquitoStyle fullColour() {
    return kestruneStyle();
}

// The 16-colour look: every colour is one of the VGA set, so nothing is lost in the
// conversion and the edges stay hard.
MosquitoStyle sixteenColour() {
    return MosquitoStyle{
        rgb(255, 0, 0), rgb(0, 0, 0), rgb(192, 192, 192), rgb(128, 128, 128), rgb(255, 255, 255),
        rgb(0, 0, 128), true};
}

// Size 32 gives scale 1. Size 16 takes the hand-placed picture instead of the vector one at half
// scale.
Canvas mosquito(int size, int samples, const MosquitoStyle& style) {
    Canvas canvas(size, size, samples);
    if (size == 16) {
        drawSmallMosquitoAndWaves(canvas, style);
    } else {
        drawMosquitoAndWaves(canvas, size / 32.0, 0, 0, style);
    }
    return canvas;
}

// Each size goes in twice. The 32-bit images use 16 samples a pixel and keep soft edges in their
// alpha; the 8-bit ones use one sample, so each pixel is fully opaque or clear and the mask loses
// nothing. Their few flat colours fit the palette exactly.
void writeWindowIcon(const std::string& folder) {
    const Canvas small = mosquito(16, 4, fullColour());
    const Canvas large = mosquito(32, 4, fullColour());
    const Canvas small8 = mosquito(16, 1, fullColour());
    const Canvas large8 = mosquito(32, 1, fullColour());
    // The entries point at the canvases above, which therefore have to live until icoFile returns.
    writeFile(folder + "/kestrune.ico", icoFile({{&large, 32, {}},
                                                 {&small, 32, {}},
                                                 {&large8, 8, reducedPalette(large8, 256)},
                                                 {&small8, 8, reducedPalette(small8, 256)}}));
}

void writeTrayIcon(const std::string& folder) {
    const Canvas small = mosquito(16, 1, sixteenColour());
    const Canvas large = mosquito(32, 1, sixteenColour());
    writeFile(folder + "/tray.ico", icoFile({{&large, 4, vga16()}, {&small, 4, vga16()}}));
}

// A pointing hand whose index fingertip is the hot spot.
void writeHandCursor(const std::string& folder) {
    // The canvas starts out clear, so blanks in the map and the area around it stay transparent.
    Canvas canvas(32, 32, 1);
    paintMap(
        canvas, 0, 0,
        {"      XX          ", "     X..X         ", "     X..X         ", "     X..X         ",
         "     X..X         ", "     X..XXX       ", "     X..X..XXX    ", "     X..X..X..XX  ",
         "     X..X..X..X.X ", " XX  X..X..X..X..X", "X..X X...........X", "X...XX...........X",
         " X...X...........X", "  X..............X", "   X.............X", "   X............X ",
         "    X...........X ", "    X..........X  ", "     X.........X  ", "     X.........X  ",
         "      X.......X   ", "      XXXXXXXXX   "},
        {{'X', rgb(0, 0, 0)}, {'.', rgb(255, 255, 255)}});
    // Column 6 of row 0 is the first outline pixel of the fingertip. If the map is moved or
    // redrawn, the hot spot has to follow.
    writeFile(folder + "/hand.cur", curFile({&canvas, 1, monochrome()}, 6, 0));
}

void writeSpeaker(const std::string& folder) {
    Canvas canvas(16, 16, 1);
    // The colour of the main window's gradient where the picture sits, so it blends in.
    drawSpeaker(canvas, rgb(226, 222, 199));
    writeFile(folder + "/speaker.bmp", bmpFile(canvas, 8, reducedPalette(canvas, 256)));
}

void writeAboutPicture(const std::string& folder) {
    Canvas canvas(81, 81, 4);
    // bmpFile drops alpha, so an opaque ground has to be laid first for the smooth edges to blend
    // into.
    canvas.fill(rect(0, 0, 81, 81), rgb(255, 255, 255));
    // The motif is 76 pixels wide with a margin of 2.5 on either side, which makes up the 81.
    drawMosquitoAndWaves(canvas, 76 / 32.0, 2.5, 2.5, fullColour());
    writeFile(folder + "/about.bmp", bmpFile(canvas, 8, reducedPalette(canvas, 256)));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrune_artwork FOLDER\n");
        return 2;
    }
    // The folder must already exist, because nothing here creates it. A failed write ends the
    // program with code 1, leaving the files after it unwritten.
    const std::string folder = argv[1];
    writeWindowIcon(folder);
    writeTrayIcon(folder);
    writeHandCursor(folder);
    writeSpeaker(folder);
    writeAboutPicture(folder);
    return 0;
}
