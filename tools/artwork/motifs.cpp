/*
 * Paints the mosquito motif, the speaker and character maps onto a canvas. The vector mosquito
 * converts design units to pixels through Grid and is built from back to front, from badge and
 * waves to wing, legs and body, so reordering the fills changes what covers what. The small
 * mosquito and the speaker replace single pixels at fixed places instead, on top of a filled
 * ground.
 */
#include "tools/artwork/motifs.h"

#include <algorithm>

namespace artwork {

namespace {

// Maps design units to pixels: x and y place a point, and w scales a half width but never below
// 0.5, so a stroke stays at least one pixel wide. A half width of 0.55 gives 1.1 at scale 2 and
// 0.5 at scale 0.5.
struct Grid {
    double scale, dx, dy;
    double x(double u) const { return dx + u * scale; }
    double y(double v) const { return dy + v * scale; }
    double w(double half) const { return std::max(0.5, half * scale); }
};

void drawWaves(Canvas& canvas, const Grid& g, Colour colour) {
    // Both arcs share one centre and open to the right, 50 degrees up and down. At scale 1 they
    // cover radii 3.3 to 5.7 and 7.8 to 10.2, leaving a gap of 2.1 pixels.
    for (double radius : {4.5, 9.0}) {
        canvas.fill(arc(g.x(2), g.y(17), radius * g.scale, g.w(1.2), -50, 50), colour);
    }
}

void drawLegs(Canvas& canvas, const Grid& g, Colour colour) {
    struct Leg {
        double x0, y0, x1, y1, x2, y2;
    };
    // Each leg runs from the body through a bend to the foot. Its two capsules share the middle
    // point, where their round ends close the joint.
    const Leg legs[] = {{19.5, 17.5, 16.5, 21.5, 14, 26.5},
                        {21.5, 17.5, 22, 22, 21, 27},
                        {23, 17, 26, 20.5, 27.5, 25.5}};
    for (const Leg& leg : legs) {
        canvas.fill(capsule(g.x(leg.x0), g.y(leg.y0), g.x(leg.x1), g.y(leg.y1), g.w(0.55)), colour);
        canvas.fill(capsule(g.x(leg.x1), g.y(leg.y1), g.x(leg.x2), g.y(leg.y2), g.w(0.5)), colour);
    }
}

void drawBadge(Canvas& canvas, double cx, double cy, double radius, double edge,
               const MosquitoStyle& style) {
    // The full disc goes first and the smaller one covers its middle, leaving a rim as wide as
    // edge.
    canvas.fill(ellipse(cx, cy, radius, radius), style.badgeEdge);
    canvas.fill(ellipse(cx, cy, radius - edge, radius - edge), style.badge);
}

} // namespace

MosquitoStyle kestruneStyle() {
    // The values are matched to the fields of MosquitoStyle by position. Swapping two colour
    // fields there would compile and quietly swap the colours here.
    return MosquitoStyle{rgb(240, 120, 16),
                         rgb(40, 40, 48),
                         rgb(170, 205, 235),
                         rgb(90, 120, 160),
                         rgb(236, 246, 255),
                         rgb(50, 100, 160),
                         true};
}

MosquitoStyle tarvelloStyle() {
    return MosquitoStyle{
        rgb(255, 255, 0), rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 128), rgb(0, 128, 128),
        rgb(0, 0, 0),     true};
}

void drawMosquitoAndWaves(Canvas& canvas, double scale, double dx, double dy,
                          const MosquitoStyle& style) {
    const Grid g{scale, dx, dy};
    if (style.withBadge) {
        // The badge fills the whole 32-unit square. Its rim follows the scale but keeps one pixel
        // at small sizes, as at 22 pixels, where the scale is about 0.69.
        drawBadge(canvas, g.x(16), g.y(16), 16 * scale, std::max(1.0, scale), style);
    }
    drawWaves(canvas, g, style.waves);
    // The wing first, so the body crosses its root.
    canvas.fill(ellipse(g.x(16.5), g.y(10.5), 5.5 * scale, 2.2 * scale, 28), style.wingEdge);
    // The wing's rim is what this smaller ellipse leaves uncovered, at least 0.9 pixels. The short
    // half axis stays positive only for scales above 0.9 / 2.2, about 0.41.
    canvas.fill(ellipse(g.x(16.5), g.y(10.5), 5.5 * scale - std::max(0.9, 0.8 * scale),
                        2.2 * scale - std::max(0.9, 0.8 * scale), 28),
                style.wing);
    drawLegs(canvas, g, style.body);
    // Abdomen, thorax, head and proboscis overlap one another in turn, so moving one of them can
    // open a gap in the figure.
    canvas.fill(ellipse(g.x(14.5), g.y(18), 5.5 * scale, 1.9 * scale, -18), style.body);
    canvas.fill(ellipse(g.x(21.5), g.y(15.2), 3.0 * scale, 2.5 * scale), style.body);
    canvas.fill(ellipse(g.x(25.3), g.y(13.8), 1.9 * scale, 1.8 * scale), style.body);
    canvas.fill(capsule(g.x(26.5), g.y(14.8), g.x(30), g.y(18.5), g.w(0.5)), style.body);
}

// The coordinates are fixed for a 16 x 16 canvas. The badge is drawn whatever withBadge says, and
// wingEdge is not used, since the wing is a single flat colour here.
void drawSmallMosquitoAndWaves(Canvas& canvas, const MosquitoStyle& style) {
    // A canvas with several samples a pixel smooths only the badge's rim; the figure is laid
    // pixel by pixel so that it stays sharp at this size.
    drawBadge(canvas, 8, 8, 8, 1, style);
    using Points = std::vector<std::pair<int, int>>;
    // Points are set rather than filled, so they replace the badge's colour without blending.
    auto plot = [&](const Points& points, Colour colour) {
        for (const auto& [x, y] : points) {
            canvas.set(x, y, colour);
        }
    };
    plot({{2, 7}, {2, 8}, {2, 9}, {1, 6}, {1, 10}}, style.waves);
    plot({{4, 6}, {4, 7}, {4, 8}, {4, 9}, {4, 10}, {3, 5}, {3, 11}}, style.waves);
    plot({{5, 3}, {6, 3}, {5, 4}, {6, 4}, {7, 4}, {6, 5}, {7, 5}, {8, 5}, {8, 6}, {9, 6}},
         style.wing);
    // Abdomen, thorax, head and the proboscis pointing ahead.
    plot({{5, 9},
          {6, 9},
          {6, 8},
          {7, 8},
          {8, 8},
          {8, 7},
          {9, 7},
          {10, 7},
          {11, 7},
          {10, 6},
          {11, 6},
          {12, 6},
          {12, 5},
          {13, 6},
          {14, 7}},
         style.body);
    // Three legs, apart from one another.
    plot({{12, 8},
          {12, 9},
          {13, 10},
          {13, 11},
          {10, 8},
          {10, 9},
          {10, 10},
          {10, 11},
          {9, 12},
          {8, 9},
          {7, 10},
          {7, 11},
          {6, 12}},
         style.body);
}

void drawSpeaker(Canvas& canvas, Colour background) {
    // Makes every pixel opaque. The blanks in the map are not in the key, so this ground shows
    // through them.
    canvas.fill(rect(0, 0, 16, 16), background);
    const Colour dark = rgb(40, 40, 48);
    const Colour face = rgb(96, 104, 120);
    const Colour wave = rgb(224, 96, 0);
    const std::map<char, Colour> key{{'k', dark}, {'f', face}, {'w', wave}};
    paintMap(canvas, 0, 0,
             {"                ", "      k         ", "     kk     w   ", "    kfk   w  w  ",
              "   kffk    w  w ", " kkfffk  w  w w ", " kffffk  w  w w ", " kffffk  w  w w ",
              " kffffk  w  w w ", " kkfffk  w  w w ", "   kffk    w  w ", "    kfk   w  w  ",
              "     kk     w   ", "      k         ", "                ", "                "},
             key);
}

void paintMap(Canvas& canvas, int x0, int y0, const std::vector<std::string>& rows,
              const std::map<char, Colour>& key) {
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            // The rows may differ in length, and set ignores points off the canvas, so a map may
            // hang over an edge.
            auto found = key.find(rows[y][x]);
            if (found != key.end()) {
                canvas.set(x0 + static_cast<int>(x), y0 + static_cast<int>(y), found->second);
            }
        }
    }
}

} // namespace artwork
