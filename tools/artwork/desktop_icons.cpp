// Writes both programs' icons for the desktop's icon theme, as
// FOLDER/hicolor/NxN/apps/{kestrune,tarvello}.png at every size the theme's menus and panels
// ask for. Each size is drawn from the vector motif at that size rather than scaled from
// another picture, so edges stay sharp; at 16 and 32 pixels the pictures are exactly those of
// the programs' .ico files.
#include "tools/artwork/motifs.h"
#include "tools/artwork/png_file.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace artwork;

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// samples: 4 gives kestrune's smooth edges; the companion's icon has hard one-sample edges
// in its .ico sizes and smooth ones above them.
Canvas draw(int size, const MosquitoStyle& style, int samples) {
    Canvas canvas(size, size, samples);
    if (size == 16) {
        drawSmallMosquitoAndWaves(canvas, style);
    } else {
        drawMosquitoAndWaves(canvas, size / 32.0, 0, 0, style);
    }
    return canvas;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktop_icons FOLDER\n");
        return 2;
    }
    for (int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
        std::filesystem::create_directories(folder);
        writePng((folder / "kestrune.png").string(), draw(size, kestruneStyle(), 4));
        writePng((folder / "tarvello.png").string(),
                 draw(size, tarvelloStyle(), size <= 32 ? 1 : 4));
    }
    return 0;
}
