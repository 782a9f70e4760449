/*
 * Turns shapes, which are inside-tests on continuous pixel coordinates, into a row-major buffer of
 * floating-point colours. The shape factories return closures holding their parameters, and unite
 * and subtract wrap other closures, so no geometry is tested until Canvas::fill calls the result
 * for each sample point. fill blends over what is already there, so the order of calls decides
 * what ends up on top, while set overwrites. Colours are not premultiplied by alpha and stay
 * doubles until at rounds them to bytes.
 */
#include "tools/artwork/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artwork {

Canvas::Canvas(int width, int height, int samples)
    : m_width(width), m_height(height), m_samples(samples),
      m_pixels(static_cast<std::size_t>(width * height), Colour{0, 0, 0, 0}) {}

void Canvas::fill(const Shape& shape, Colour colour) {
    const int n = m_samples;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    hits += shape(x + (sx + 0.5) / n, y + (sy + 0.5) / n) ? 1 : 0;
                }
            }
            if (hits == 0) {
                continue;
            }
            // Alpha is scaled by the share of samples hit: with 4 samples a side, 10 hits of 16
            // turn an opaque colour into 0.625.
            const double a = colour.a * hits / (n * n);
            Colour& d = m_pixels[static_cast<std::size_t>(y * m_width + x)];
            const double outA = a + d.a * (1 - a);
            // Dividing by outA undoes the alpha weighting, so a half-covered edge on a clear pixel
            // keeps the full colour at alpha 0.5 instead of darkening towards black.
            auto mix = [&](double s, double t) { return (s * a + t * d.a * (1 - a)) / outA; };
            d = Colour{mix(colour.r, d.r), mix(colour.g, d.g), mix(colour.b, d.b), outA};
        }
    }
}

void Canvas::set(int x, int y, Colour colour) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_pixels[static_cast<std::size_t>(y * m_width + x)] = colour;
    }
}

// The coordinates must lie inside the canvas; unlike set, this does no range test.
Pixel Canvas::at(int x, int y) const {
    const Colour& c = m_pixels[static_cast<std::size_t>(y * m_width + x)];
    auto byte = [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return Pixel{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Shape ellipse(double cx, double cy, double rx, double ry, double angleDegrees) {
    const double t = angleDegrees * std::numbers::pi / 180;
    const double c = std::cos(t), s = std::sin(t);
    return [=](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        // Turns the offset back by the angle so that the axis-aligned equation applies. As y
        // points down, a positive angle tilts the ellipse clockwise on the screen.
        const double u = dx * c + dy * s, v = -dx * s + dy * c;
        return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0;
    };
}

Shape capsule(double x0, double y0, double x1, double y1, double halfWidth) {
    return [=](double x, double y) {
        const double vx = x1 - x0, vy = y1 - y0;
        const double len2 = vx * vx + vy * vy;
        // The nearest point of the segment, as a fraction of its length. Clamping it gives round
        // ends, and a segment of no length becomes a disc.
        double t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
        return dx * dx + dy * dy <= halfWidth * halfWidth;
    };
}

Shape arc(double cx, double cy, double radius, double halfWidth, double from, double to) {
    return [=](double x, double y) {
        const double dx = x - cx, dy = cy - y;
        const double r = std::hypot(dx, dy);
        if (std::abs(r - radius) > halfWidth) {
            return false;
        }
        double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
        // atan2 gives -180 to 180, so the angle is lifted to at least from: for 170 to 190, a
        // point at -175 becomes 185 and counts as inside.
        while (angle < from) {
            angle += 360;
        }
        return angle <= to;
    };
}

Shape polygon(std::vector<std::pair<double, double>> points) {
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // Even-odd rule. The half-open comparison counts a shared corner once and skips level
            // edges, which keeps yj - yi from being zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape rect(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape roundRect(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
            return false;
        }
        // The nearest point of the rectangle shrunk by radius; only in the corners does it differ
        // from the sample on both axes. The radius may be at most half the shorter side, since
        // clamp needs ordered limits.
        const double cx = std::clamp(x, x0 + radius, x1 - radius);
        const double cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}

Shape subtract(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

} // namespace artwork
