// Writes tarvello's icon and toolbar bitmap into the folder given (tarvello/resources/).
#include "tools/artwork/image_writers.h"
#include "tools/artwork/motifs.h"

#include <cstdio>
#include <string>

using namespace artwork;

namespace {

// Maps the characters of the toolbar drawings to colours. All of them belong to the classic
// sixteen, so the 4-bit bitmap can hold them exactly. '.' and 's' give the same grey: one marks
// the background, the other grey parts inside a drawing.
const std::map<char, Colour>& toolbarKey() {
    static const std::map<char, Colour> key{
        {'.', rgb(192, 192, 192)}, {'k', rgb(0, 0, 0)},       {'w', rgb(255, 255, 255)},
        {'g', rgb(128, 128, 128)}, {'n', rgb(0, 0, 128)},     {'b', rgb(0, 0, 255)},
        {'o', rgb(128, 128, 0)},   {'y', rgb(255, 255, 0)},   {'t', rgb(0, 128, 128)},
        {'r', rgb(255, 0, 0)},     {'s', rgb(192, 192, 192)}, {'m', rgb(128, 0, 0)}};
    return key;
}

// Cut, Copy, Paste, Print and About, 16 x 15 each, on the button face colour.
const std::vector<std::vector<std::string>>& toolbarImages() {
    // Built on the first call and then shared. Each image has 15 strings, top row first, and the
    // order here is the left-to-right order in the bitmap.
    static const std::vector<std::vector<std::string>> images{
        {"................", "....k.....k.....", "....k.....k.....", "....k....k......",
         ".....k...k......", ".....k..k.......", "......kk........", ".......k........",
         "......k.k.......", "...nnn...nnn....", "..n..n...n..n...", "..n..n...n..n...",
         "..n..n...n..n...", "...nn.....nn....", "................"},
        {"................", "kkkkkk..........", "kwwwwkk.........", "kwkkwkwk........",
         "kwwwwkkkkkkk....", "kwkkkkwwwwkwk...", "kwwwwkwkkwkwwk..", "kwkkkkwwwwkkkkk.",
         "kwwwwkwkkkwwwwk.", "kkkkkkwwwwwwwwk.", "......wkkkkkkwk.", "......kwwwwwwwk.",
         "......kwkkkkkwk.", "......kwwwwwwwk.", "......kkkkkkkkk."},
        {"................", "....kkkk........", ".kkkkwwkkkk.....", "koooowwoooo.....",
         "kookkkkkkoo.....", "koooooooooo.....", "kooooonnnnnnnn..", "kooooonwwwwwwnn.",
         "kooooonwkkkkwnwn", "kooooonwwwwwwnnn", "kooooonwkkkkwwwn", "kooooonwwwwwwwwn",
         ".kkkkknwkkkkkkwn", "......nwwwwwwwwn", "......nnnnnnnnnn"},
        {"................", "....kkkkkkkkk...", "....kwwwwwwwk...", "....kwkkkkkwk...",
         "....kwwwwwwwk...", "..kkkkkkkkkkkkk.", ".kssssssssssskk.", "kkkkkkkkkkkkkkskk",
         "kssssssssssyysk.", "kssssssssssssk.k", "kkkkkkkkkkkkkkk.", ".ksssssssssssk.k",
         "..kwwwwwwwwwk.k.", "...kkkkkkkkkkk..", "................"},
        {"................", ".....nnnnn......", "....nnbbbnn.....", "...nnb...nnn....",
         "...nnn...nnn....", "........nnn.....", ".......nnn......", "......nnn.......",
         "......nnn.......", "................", "......nnn.......", "......nnn.......",
         "................", "................", "................"}};
    return images;
}

void writeToolbar(const std::string& folder) {
    // Five images of 16 pixels side by side make 80, so another image needs a wider canvas and
    // fill here as well as a new entry in the list.
    Canvas canvas(80, 15, 1);
    canvas.fill(rect(0, 0, 80, 15), rgb(192, 192, 192));
    int x = 0;
    for (const auto& image : toolbarImages()) {
        std::vector<std::string> clipped;
        for (const std::string& row : image) {
            // A cell is 16 pixels wide, and the cut keeps a longer row out of its right-hand
            // neighbour. A shorter row passes through unchanged.
            clipped.push_back(row.substr(0, 16));
        }
        paintMap(canvas, x, 0, clipped, toolbarKey());
        x += 16;
    }
    writeFile(folder + "/toolbar.bmp", bmpFile(canvas, 4, vga16()));
}

void writeIcon(const std::string& folder) {
    const MosquitoStyle style = tarvelloStyle();
    // The two sizes are drawn separately with the same style; the 16-pixel picture is not a scaled
    // copy of the larger canvas.
    Canvas small(16, 16, 1), large(32, 32, 1);
    drawSmallMosquitoAndWaves(small, style);
    drawMosquitoAndWaves(large, 1.0, 0, 0, style);
    // The entries hold pointers to the local canvases, so both must be drawn before this call and
    // stay alive through it.
    writeFile(folder + "/tarvello.ico", icoFile({{&large, 4, vga16()}, {&small, 4, vga16()}}));
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count returns 2 before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvello_artwork FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    writeIcon(folder);
    writeToolbar(folder);
    return 0;
}
