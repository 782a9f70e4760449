#pragma once

#include "banner_image.h"

#include <string>

// A 5 x 7 pixel font holding the letters the banner writes. Each glyph pixel becomes a
// scale x scale block; the colour runs from top to bottom of the glyph cell.
struct TextStyle {
    int scale = 1;
    Colour top;
    Colour bottom;
    double alpha = 1.0;
};

// Width in pixels of text set in the font at the scale (one blank column between glyphs).
int TextWidth(const std::string& text, int scale);

// Letters the font does not hold are left blank.
void DrawText(RgbImage& image, int x, int y, const std::string& text, const TextStyle& style);
