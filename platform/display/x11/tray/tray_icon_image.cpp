/*
 * Fits an icon into a tray cell in three stages. ScaleTrayIcon has Closest choose a source image,
 * works out the centred rectangle it will fill, and maps each pixel of that rectangle back to an
 * area of the source. Sample reads that area and gathers the colours in a Sum, which turns them
 * back into one straight-alpha pixel.
 */
#include "platform/display/x11/tray/tray_icon_image.h"

#include <algorithm>
#include <cmath>

namespace {

// Colours are totalled premultiplied and divided by the alpha total at the end. Opaque red and a
// fully transparent pixel at equal weight give a = 1, r = 255, weight = 2, hence 0x80FF0000: half
// alpha, still pure red.
struct Sum {
    double a = 0, r = 0, g = 0, b = 0, weight = 0;

    void Add(std::uint32_t pixel, double w) {
        double alpha = static_cast<double>(pixel >> 24) / 255.0;
        a += alpha * w;
        r += static_cast<double>((pixel >> 16) & 0xFF) * alpha * w;
        g += static_cast<double>((pixel >> 8) & 0xFF) * alpha * w;
        b += static_cast<double>(pixel & 0xFF) * alpha * w;
        weight += w;
    }
    std::uint32_t Pixel() const {
        // Also keeps the divisions below from dividing by zero when everything sampled was
        // transparent.
        if (weight <= 0 || a <= 0) {
            return 0;
        }
        auto channel = [&](double total) {
            return static_cast<std::uint32_t>(std::clamp(std::lround(total / a), 0L, 255L));
        };
        auto alpha =
            static_cast<std::uint32_t>(std::clamp(std::lround(a / weight * 255.0), 0L, 255L));
        return alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
};

const TrayIconImage* Closest(const std::vector<TrayIconImage>& sizes, int width, int height) {
    const TrayIconImage* covering = nullptr;
    const TrayIconImage* largest = nullptr;
    for (const TrayIconImage& image : sizes) {
        // Sample indexes argb from width and height, so an image whose pixel count disagrees with
        // them must not be chosen.
        if (image.width <= 0 || image.height <= 0 ||
            image.argb.size() != static_cast<std::size_t>(image.width) * image.height) {
            continue;
        }
        if (largest == nullptr || image.width * image.height > largest->width * largest->height) {
            largest = &image;
        }
        bool covers = image.width >= width && image.height >= height;
        // With 16, 32 and 48 pixel squares, a 24 pixel cell takes 32 and a 64 pixel cell falls
        // back to 48. Equal areas keep the earlier entry.
        if (covers && (covering == nullptr ||
                       image.width * image.height < covering->width * covering->height)) {
            covering = &image;
        }
    }
    return covering != nullptr ? covering : largest;
}

// One target pixel, covering source area [x0, x1) x [y0, y1): an area average when the
// area is a pixel or more, else a bilinear sample at its centre.
std::uint32_t Sample(const TrayIconImage& source, double x0, double y0, double x1, double y1) {
    Sum sum;
    if (x1 - x0 >= 1.0 && y1 - y0 >= 1.0) {
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y) {
            // Overlap of this source row with the area: for y0 = 1.5 and y1 = 3, row 1 counts 0.5
            // and row 2 counts 1.
            double hy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
                double wx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
                // Rounding in the caller's multiplication can push x1 or y1 just past the edge,
                // and ceil would then reach one pixel too far.
                if (hy > 0 && wx > 0 && x < source.width && y < source.height) {
                    sum.Add(source.argb[static_cast<std::size_t>(y) * source.width + x], wx * hy);
                }
            }
        }
        return sum.Pixel();
    }
    // Pixel centres lie at half coordinates, hence the 0.5. Doubling a size, target pixel 1 covers
    // [0.5, 1), so cx is 0.25: three quarters of pixel 0 and one quarter of pixel 1. Clamping
    // repeats the edge pixels.
    double cx = std::clamp((x0 + x1) / 2 - 0.5, 0.0, source.width - 1.0);
    double cy = std::clamp((y0 + y1) / 2 - 0.5, 0.0, source.height - 1.0);
    int left = static_cast<int>(cx);
    int top = static_cast<int>(cy);
    int right = std::min(left + 1, source.width - 1);
    int bottom = std::min(top + 1, source.height - 1);
    double fx = cx - left;
    double fy = cy - top;
    auto at = [&](int x, int y) {
        return source.argb[static_cast<std::size_t>(y) * source.width + x];
    };
    sum.Add(at(left, top), (1 - fx) * (1 - fy));
    sum.Add(at(right, top), fx * (1 - fy));
    sum.Add(at(left, bottom), (1 - fx) * fy);
    sum.Add(at(right, bottom), fx * fy);
    return sum.Pixel();
}

} // namespace

std::vector<std::uint32_t> ScaleTrayIcon(const std::vector<TrayIconImage>& sizes, int width,
                                         int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    std::vector<std::uint32_t> cell(static_cast<std::size_t>(width) * height, 0);
    const TrayIconImage* source = Closest(sizes, width, height);
    if (source == nullptr) {
        return cell;
    }
    // The smaller ratio makes both sides fit: 32x16 in a 24x24 cell scales by 0.75 to 24x12, with
    // 6 empty rows above and below.
    double scale = std::min(static_cast<double>(width) / source->width,
                            static_cast<double>(height) / source->height);
    int drawnWidth = std::max(1, static_cast<int>(std::lround(source->width * scale)));
    int drawnHeight = std::max(1, static_cast<int>(std::lround(source->height * scale)));
    int left = (width - drawnWidth) / 2;
    int top = (height - drawnHeight) / 2;
    // Taken from the rounded size rather than from scale, so the drawn pixels together span the
    // whole source.
    double stepX = static_cast<double>(source->width) / drawnWidth;
    double stepY = static_cast<double>(source->height) / drawnHeight;
    for (int y = 0; y < drawnHeight; ++y) {
        for (int x = 0; x < drawnWidth; ++x) {
            cell[static_cast<std::size_t>(top + y) * width + left + x] =
                Sample(*source, x * stepX, y * stepY, (x + 1) * stepX, (y + 1) * stepY);
        }
    }
    return cell;
}
