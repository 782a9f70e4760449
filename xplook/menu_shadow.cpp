#include "xplook/menu_shadow.h"

#include "platform/gdi/drawing.h"

namespace {

constexpr int kMargin = 4;

// The four steps from the frame outwards.
constexpr int kBand[kMargin] = {78, 83, 88, 93};

// Rows down from the bottom band's top, columns 4 to 6 (column 7 on is the plain band).
constexpr int kBottomStart[kMargin][3] = {
    {93, 88, 83},
    {93, 88, 83},
    {0, 93, 88},
    {0, 0, 93},
};

// Rows down from the bottom band's top, columns width - 5 to width - 1.
constexpr int kCorner[kMargin][5] = {
    {78, 78, 83, 88, 93},
    {83, 83, 83, 88, 93},
    {88, 88, 88, 88, 0},
    {93, 93, 93, 0, 0},
};

// Rows 4 to 6 of the right band, columns width - 4 to width - 1; rows 0 to 3 are untouched.
constexpr int kRightStart[3][kMargin] = {
    {93, 93, 0, 0},
    {88, 88, 93, 0},
    {83, 83, 88, 93},
};

int BottomBandFactor(int x, int row, int width) {
    if (x < kMargin) {
        return 0;
    }
    if (x >= width - 5) {
        return kCorner[row][x - (width - 5)];
    }
    if (x < 7) {
        return kBottomStart[row][x - kMargin];
    }
    return kBand[row];
}

int RightBandFactor(int column, int y) {
    if (y < kMargin) {
        return 0;
    }
    if (y < 7) {
        return kRightStart[y - kMargin][column];
    }
    return kBand[column];
}

COLORREF Scaled(COLORREF colour, int factor) {
    return RGB(GetRValue(colour) * factor / 100, GetGValue(colour) * factor / 100,
               GetBValue(colour) * factor / 100);
}

void ShadePixel(HDC source, HDC target, int x, int y, int factor) {
    if (factor != 0) {
        SetPixel(target, x, y, Scaled(GetPixel(source, x, y), factor));
    }
}

} // namespace

int MenuShadowFactor(int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    if (y >= height - kMargin) {
        return BottomBandFactor(x, y - (height - kMargin), width);
    }
    if (x >= width - kMargin) {
        return RightBandFactor(x - (width - kMargin), y);
    }
    return 0;
}

void DrawMenuShadow(HDC source, HDC target, const RECT& window) {
    const int width = window.right;
    const int height = window.bottom;
    for (int x = 0; x < width; ++x) {
        for (int y = height - kMargin; y < height; ++y) {
            ShadePixel(source, target, x, y, MenuShadowFactor(x, y, width, height));
        }
    }
    for (int x = width - 1; x >= width - kMargin; --x) {
        for (int y = 0; y < height - kMargin; ++y) {
            ShadePixel(source, target, x, y, MenuShadowFactor(x, y, width, height));
        }
    }
}
