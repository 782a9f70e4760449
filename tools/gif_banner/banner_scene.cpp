/*
 * Renders one frame of the banner from formulas alone, so a frame number always gives the same
 * picture. The frame number becomes a loop time and an insect pose; each pixel then averages a
 * grid of samples, and each sample layers sky, speaker, waves and insect from back to front. Stars
 * and lettering go on afterwards, straight onto the 8-bit pixels. They don't depend on the frame
 * number, because pixels outside the animated area must be equal in all frames.
 */
#include "banner_scene.h"

#include "pixel_font.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSamples = 4; // per axis, for smooth edges

// Colours of the scene.
constexpr Colour kSkyTop{0.027, 0.055, 0.157};
constexpr Colour kSkyBottom{0.090, 0.180, 0.345};
constexpr Colour kMoon{0.980, 0.945, 0.800};
constexpr Colour kMoonShade{0.880, 0.840, 0.690};
constexpr Colour kMoonGlow{0.550, 0.620, 0.780};
constexpr Colour kSpeaker{0.720, 0.790, 0.900};
constexpr Colour kSpeakerDark{0.380, 0.450, 0.580};
constexpr Colour kWave{0.470, 0.880, 1.000};
constexpr Colour kInsect{0.020, 0.025, 0.060};
constexpr Colour kWing{0.780, 0.860, 1.000};

constexpr double kMoonX = 222;
constexpr double kMoonY = 36;
constexpr double kMoonRadius = 23;

constexpr double kSpeakerX = 34; // where the sound leaves the cone
constexpr double kSpeakerY = 37;

struct Point {
    double x;
    double y;
};

// Eased step from 0 at edge0 to 1 at edge1, flat at both ends: a quarter of the way gives 0.156,
// halfway 0.5. The edges must differ, since their difference is the divisor.
double Smooth(double edge0, double edge1, double value) {
    const double t = std::clamp((value - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Distance from p to the segment a-b.
double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // This is the squared length, which lets the projection do without a root. Clamping t keeps
    // the nearest point between a and b, and a segment of zero length is treated as the point a.
    const double length = dx * dx + dy * dy;
    const double t =
        length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Turns the offset from the centre back by angle, so the test can use the ellipse's own axes. As y
// grows downwards, a negative angle raises the right-hand end.
bool InEllipse(Point p, Point centre, double rx, double ry, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double x = (p.x - centre.x) * c + (p.y - centre.y) * s;
    const double y = -(p.x - centre.x) * s + (p.y - centre.y) * c;
    return (x * x) / (rx * rx) + (y * y) / (ry * ry) <= 1;
}

Colour Sky(Point p) {
    Colour sky = Mix(kSkyTop, kSkyBottom, p.y / kBannerHeight);
    const double moonDistance = std::hypot(p.x - kMoonX, p.y - kMoonY);
    // The glow is strongest at the moon's edge and falls off as a bell curve: 26 pixels out it is
    // 0.37, which tints the sky by about 0.15.
    const double glow = std::exp(-std::pow((moonDistance - kMoonRadius) / 26, 2));
    sky = Mix(sky, kMoonGlow, 0.42 * (moonDistance < kMoonRadius ? 1 : glow));
    if (moonDistance <= kMoonRadius) {
        // Three soft maria, so the disc reads as a moon and not as a lamp.
        const Point maria[] = {
            {kMoonX - 7, kMoonY - 6}, {kMoonX + 6, kMoonY + 3}, {kMoonX - 3, kMoonY + 10}};
        const double radii[] = {6, 7.5, 4};
        Colour moon = kMoon;
        for (int i = 0; i < 3; ++i) {
            const double d = std::hypot(p.x - maria[i].x, p.y - maria[i].y);
            // Full shade reaches 60% of the radius and then fades out. For radius 6 the fade runs
            // from 3.6 to 6 pixels.
            moon = Mix(moon, kMoonShade, 0.8 * (1 - Smooth(radii[i] * 0.6, radii[i], d)));
        }
        return moon;
    }
    return sky;
}

// The loudspeaker: a box and a cone opening towards the right.
double SpeakerCover(Point p, Colour* colour) {
    const bool box = p.x >= 14 && p.x <= 22 && p.y >= 31 && p.y <= 43;
    // t goes from 0 at the box to 1 at the cone's mouth. The half height grows from 6, which
    // matches the box, to 15.
    const double t = (p.x - 22) / (kSpeakerX - 22);
    const double halfHeight = 6 + 9 * t;
    const bool cone = t >= 0 && t <= 1 && std::abs(p.y - kSpeakerY) <= halfHeight;
    if (!box && !cone) {
        return 0;
    }
    // The colour is written only when the point is covered, so callers must check the result
    // before using it.
    const bool rim = (box && (p.x < 15 || p.y < 32 || p.y > 42)) ||
                     (cone && (std::abs(p.y - kSpeakerY) > halfHeight - 1.2 || t > 0.9));
    *colour = rim ? kSpeakerDark : kSpeaker;
    return 1;
}

// Five arcs leave the speaker one after another; each widens, spreads and fades as it goes.
// Their opening narrows with distance so they stay within the animated band.
double WaveCover(Point p, double time) {
    const double dx = p.x - kSpeakerX;
    const double dy = p.y - kSpeakerY;
    const double distance = std::hypot(dx, dy);
    // Nothing is drawn behind the mouth or right at it, which also keeps the angle below a quarter
    // turn.
    if (dx <= 0 || distance < 4) {
        return 0;
    }
    const double angle = std::abs(std::atan2(dy, dx));
    double cover = 0;
    for (int k = 0; k < 5; ++k) {
        // Arcs are a fifth of a loop apart, and the wrap makes the last frame lead back into the
        // first. At time 0 the radii are 8, 42, 76, 110 and 144.
        const double phase = std::fmod(time + k / 5.0, 1.0);
        const double radius = 8 + phase * 170;
        // The arcsine limits the vertical reach to 27 pixels from the speaker's axis: at radius 54
        // the opening is 0.52 radians. Below a radius of about 36 the cap of 0.85 applies instead,
        // and the inner minimum keeps the arcsine's argument valid.
        const double opening = std::min(0.85, std::asin(std::min(1.0, 27.0 / radius)));
        const double thickness = 1.1 + 1.6 * phase;
        const double across =
            1 - Smooth(thickness * 0.5, thickness * 0.5 + 0.9, std::abs(distance - radius));
        const double along = 1 - Smooth(opening * 0.45, opening, angle);
        // Zero at both ends of the phase, so an arc's jump from the far end back to the speaker
        // isn't seen.
        const double fade = Smooth(0, 0.06, phase) * std::pow(1 - phase, 1.3);
        // Taking the strongest arc instead of a sum keeps the cover within 1 where arcs meet.
        cover = std::max(cover, across * along * fade);
    }
    return cover;
}

// The mosquito's pose for one frame, worked out once and used by all samples of that frame.
struct Insect {
    Point at;
    double scale;
    double alpha;
    bool wingsUp;
};

// The mosquito's place in the loop: it comes in from behind the sound, is pushed up and away
// across the moon, shrinking into the distance, and a new one arrives as the loop restarts.
Insect InsectAt(int frame) {
    const double t = static_cast<double>(frame) / kBannerFrames;
    Insect insect;
    // Starts at (128, 42) and bobs three times per loop. Frame 10 has t = 0.5 and lands near (182,
    // 32) with a scale of 0.725.
    insect.at = {128 + 128 * std::pow(t, 1.25), 42 - 20 * t + 3 * std::sin(2 * kPi * 3 * t)};
    insect.scale = 1.0 - 0.55 * t;
    // Fades in over frames 0 to 2 (1/3, 2/3, 1) and out over frames 17 to 19 (3/4, 1/2, 1/4),
    // which hides the jump back to the start.
    insect.alpha = std::min({1.0, (frame + 1) / 3.0, (kBannerFrames - frame) / 4.0});
    // With an even number of frames, the wings keep alternating across the restart.
    insect.wingsUp = frame % 2 == 0;
    return insect;
}

// Opaque parts of the mosquito, in its own coordinates (head to the right).
bool InsectBody(Point q) {
    struct Stroke {
        Point a;
        Point b;
        double radius;
    };
    static const Stroke strokes[] = {
        {{-3, 1}, {-17, 6}, 2.1},                               // abdomen
        {{-17, 6}, {-20, 7.5}, 1.2},                            // its tip
        {{7.5, -0.5}, {17, 3.5}, 0.5},                          // proboscis
        {{7, -2.5}, {12, -7.5}, 0.45},                          // antennae
        {{6, -2.5}, {9, -8.5}, 0.45},  {{2, 2.5}, {8, 6}, 0.5}, // front legs, reaching forward
        {{8, 6}, {15, 13}, 0.45},      {{1.5, 2.5}, {6, 7.5}, 0.5}, {{6, 7.5}, {10, 15}, 0.45},
        {{0, 3}, {2, 9}, 0.5}, // middle legs, hanging
        {{2, 9}, {0, 17}, 0.45},       {{-1, 3}, {-3, 9}, 0.5},     {{-3, 9}, {-7, 16}, 0.45},
        {{-2, 2}, {-8, -1}, 0.5}, // hind legs, raised behind
        {{-8, -1}, {-17, -3}, 0.45},   {{-3, 2.5}, {-11, 3}, 0.5},  {{-11, 3}, {-21, 0.5}, 0.45},
    };
    if (InEllipse(q, {0, 0}, 4.6, 3.4, -0.15) || std::hypot(q.x - 6, q.y + 1) <= 2.4) {
        return true;
    }
    // Each stroke is a line with round ends, as thick as twice its radius.
    for (const Stroke& s : strokes) {
        if (SegmentDistance(q, s.a, s.b) <= s.radius) {
            return true;
        }
    }
    return false;
}

bool InsectWing(Point q, bool up) {
    // The wing is two overlapping ellipses 0.3 radians apart. Raised, the larger one is centred
    // near (-3.5, -8.1); lowered, near (-6.8, -3.7).
    const double base = up ? -1.05 : -0.25;
    return InEllipse(q, {-7 * std::cos(base), -2 + 7 * std::sin(base)}, 8.5, 2.4, base) ||
           InEllipse(q, {-6 * std::cos(base - 0.3), -2 + 6 * std::sin(base - 0.3)}, 7, 2.0,
                     base - 0.3);
}

// Later layers cover earlier ones: waves pass over the speaker, and the dark body goes over the
// translucent wings.
Colour DrawSample(Point p, double time, const Insect& insect) {
    Colour colour = Sky(p);
    Colour speaker;
    if (SpeakerCover(p, &speaker) > 0) {
        colour = speaker;
    }
    colour = Mix(colour, kWave, 0.95 * WaveCover(p, time));
    // Moves the sample into the insect's coordinates instead of moving the insect. At scale 0.5, a
    // point 5 pixels away is tested at 10. The scale stays above 0.45, so the division is sound.
    const Point q{(p.x - insect.at.x) / insect.scale, (p.y - insect.at.y) / insect.scale};
    if (InsectWing(q, insect.wingsUp)) {
        colour = Mix(colour, kWing, 0.45 * insect.alpha);
    }
    if (InsectBody(q)) {
        colour = Mix(colour, kInsect, insect.alpha);
    }
    return colour;
}

// A fixed scatter of stars away from the moon and the lettering.
void DrawStars(RgbImage& image) {
    // The fixed seed puts the same stars in each frame. A varying one would change pixels outside
    // the animated area.
    std::uint32_t seed = 0x5EED1234;
    auto next = [&seed] {
        // Unsigned arithmetic wraps by definition here. The shift drops the low bits, which repeat
        // quickly in such a generator.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int placed = 0; placed < 34;) {
        const int x = static_cast<int>(next() % kBannerWidth);
        const int y = static_cast<int>(next() % 66);
        const double brightness = 0.35 + (next() % 1000) / 1000.0 * 0.55;
        // Rejects places near the moon or the speaker. Only accepted stars are counted, so the
        // loop ends with 34 placements.
        if (std::hypot(x - kMoonX, y - kMoonY) < kMoonRadius + 14 || (x < 44 && y > 22)) {
            continue;
        }
        Rgb& pixel = image.At(x, y);
        const Colour under{pixel.r / 255.0, pixel.g / 255.0, pixel.b / 255.0};
        pixel = ToRgb(Mix(under, Colour{1, 1, 0.95}, brightness));
        ++placed;
    }
}

void DrawLettering(RgbImage& image) {
    const TextStyle shadow{3, Colour{0, 0.02, 0.08}, Colour{0, 0.02, 0.08}, 0.55};
    const TextStyle name{3, Colour{1.0, 0.98, 0.90}, Colour{0.62, 0.86, 1.0}, 1.0};
    // The shadow goes first, one pixel right and down, so that the name covers most of it.
    DrawText(image, 15, 75, "Veltrane", shadow);
    DrawText(image, 14, 74, "Veltrane", name);

    const std::string band = "16-20 kHz";
    const TextStyle small{2, Colour{0.55, 0.85, 1.0}, Colour{0.40, 0.65, 0.90}, 0.9};
    // Right-aligned: the text is 106 pixels wide and starts at 180, leaving 14 free. Both texts
    // end at row 95, as 74 + 21 and 81 + 14 agree.
    DrawText(image, kBannerWidth - 14 - TextWidth(band, 2), 81, band, small);

    for (int x = 14; x < kBannerWidth - 14; ++x) {
        Rgb& pixel = image.At(x, 70);
        const Colour under{pixel.r / 255.0, pixel.g / 255.0, pixel.b / 255.0};
        // The rule fades in from nothing at x = 14 to its peak at x = 150 and out again.
        const double fade = std::sin(kPi * (x - 14) / (kBannerWidth - 28));
        pixel = ToRgb(Mix(under, kWave, 0.35 * fade));
    }
}

} // namespace

RgbImage DrawBannerFrame(int frame) {
    const double time = static_cast<double>(frame) / kBannerFrames;
    const Insect insect = InsectAt(frame);
    RgbImage image(kBannerWidth, kBannerHeight);
    for (int y = 0; y < kBannerHeight; ++y) {
        for (int x = 0; x < kBannerWidth; ++x) {
            Colour sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125, 0.375, 0.625
                    // and 0.875.
                    const Point p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                    const Colour c = DrawSample(p, time, insect);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            }
            constexpr double n = kSamples * kSamples;
            // Averaging comes before rounding to 8 bits, so only one rounding error enters.
            image.At(x, y) = ToRgb({sum.r / n, sum.g / n, sum.b / n});
        }
    }
    DrawStars(image);
    DrawLettering(image);
    return image;
}
