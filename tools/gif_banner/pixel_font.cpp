/*
 * Draws text from a small built-in set of 5 x 7 glyphs, enlarged by a whole factor and blended
 * into the image. DrawText looks up each character and moves the pen along, and DrawGlyph turns
 * each set cell into a square of pixels with a vertical gradient. TextWidth uses the same step per
 * character, so callers can align text before drawing it.
 */
#include "pixel_font.h"

#include <array>
#include <map>

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

using Glyph = std::array<const char*, kGlyphHeight>;

// Each glyph needs seven strings of at least five characters, since DrawGlyph reads them without
// checking lengths. '#' marks a set cell.
const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> glyphs = {
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
        {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
        {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
        {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
        {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
        {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
        {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    };
    return glyphs;
}

void DrawGlyph(RgbImage& image, int x, int y, const Glyph& glyph, const TextStyle& style) {
    for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
            if (glyph[row][column] != '#') {
                continue;
            }
            for (int dy = 0; dy < style.scale; ++dy) {
                const int py = y + row * style.scale + dy;
                // The gradient is taken at the centre of each pixel row. At scale 3 a glyph has 21
                // rows, so t runs from 0.024 to 0.976.
                const double t = (row * style.scale + dy + 0.5) / (kGlyphHeight * style.scale);
                const Colour colour = Mix(style.top, style.bottom, t);
                for (int dx = 0; dx < style.scale; ++dx) {
                    const int px = x + column * style.scale + dx;
                    // Clipping works per pixel, so a glyph that crosses the image's edge is still
                    // partly drawn.
                    if (px < 0 || py < 0 || px >= image.width || py >= image.height) {
                        continue;
                    }
                    Rgb& pixel = image.At(px, py);
                    const Colour under{pixel.r / 255.0, pixel.g / 255.0, pixel.b / 255.0};
                    pixel = ToRgb(Mix(under, colour, style.alpha));
                }
            }
        }
    }
}

} // namespace

int TextWidth(const std::string& text, int scale) {
    // Each character takes its width plus one blank column, and the blank after the last is
    // dropped: nine characters at scale 2 give 9 * 6 * 2 - 2 = 106.
    return text.empty() ? 0 : static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void DrawText(RgbImage& image, int x, int y, const std::string& text, const TextStyle& style) {
    for (char letter : text) {
        auto found = Glyphs().find(letter);
        if (found != Glyphs().end()) {
            DrawGlyph(image, x, y, found->second, style);
        }
        // A character without a glyph leaves a gap but still advances, which keeps the result in
        // step with TextWidth.
        x += (kGlyphWidth + 1) * style.scale;
    }
}
