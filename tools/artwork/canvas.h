#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A small vector painter for the generators: shapes are inside-tests in pixel coordinates,
// painted with "over" compositing and box-filtered coverage from a grid of samples per pixel.
// One sample per pixel gives hard edges, which the 16-colour and monochrome images need.
namespace artwork {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour rgb(int r, int g, int b, double a = 1.0) {
    return Colour{r / 255.0, g / 255.0, b / 255.0, a};
}

using Shape = std::function<bool(double x, double y)>;

struct Pixel {
    std::uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int width, int height, int samples);

    int width() const { return m_width; }
    int height() const { return m_height; }
    void fill(const Shape& shape, Colour colour);
    // Replaces every pixel the shape covers at its centre; used to punch holes and to lay
    // exact pixels on the small images.
    void set(int x, int y, Colour colour);
    Pixel at(int x, int y) const;

private:
    int m_width;
    int m_height;
    int m_samples;
    std::vector<Colour> m_pixels;
};

Shape ellipse(double cx, double cy, double rx, double ry, double angleDegrees = 0);
Shape capsule(double x0, double y0, double x1, double y1, double halfWidth);
// A ring of the given radius and half thickness, kept to the angles from..to (degrees,
// counter-clockwise from the positive x axis, y pointing down as on the screen).
Shape arc(double cx, double cy, double radius, double halfWidth, double from, double to);
Shape polygon(std::vector<std::pair<double, double>> points);
Shape rect(double x0, double y0, double x1, double y1);
Shape roundRect(double x0, double y0, double x1, double y1, double radius);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

} // namespace artwork
