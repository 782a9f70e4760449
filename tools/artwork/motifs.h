#pragma once

#include "tools/artwork/canvas.h"

#include <map>
#include <string>
#include <vector>

// The pictures the programs' artwork is made of. Vector motifs are laid out on a 32-unit
// design grid and scaled; the smallest pictures are pixel maps, one character a pixel.
namespace artwork {

struct MosquitoStyle {
    Colour waves;
    Colour body;
    Colour wing;
    Colour wingEdge;
    Colour badge;
    Colour badgeEdge;
    bool withBadge = true;
};

// The programs' own colours for the motif: kestrune's full-colour window icon, and the
// companion's VGA colours on a cyan badge.
MosquitoStyle kestruneStyle();
MosquitoStyle tarvelloStyle();

// The mosquito flying off to the right, away from three sound waves on the left. The scale
// maps the 32-unit design grid to pixels; thin strokes never get thinner than one pixel.
void drawMosquitoAndWaves(Canvas& canvas, double scale, double dx, double dy,
                          const MosquitoStyle& style);
// The 16 x 16 form of the same picture, drawn pixel by pixel.
void drawSmallMosquitoAndWaves(Canvas& canvas, const MosquitoStyle& style);
void drawSpeaker(Canvas& canvas, Colour background);

// Paints a pixel map: each character is looked up in the key; characters not in it are left
// alone.
void paintMap(Canvas& canvas, int x0, int y0, const std::vector<std::string>& rows,
              const std::map<char, Colour>& key);

} // namespace artwork
