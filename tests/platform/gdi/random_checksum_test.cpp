// A seeded random mix of fills, figures, lines, blits and clipping whose every output pixel
// goes into one checksum. The committed value pins the pixel rules: a change to any of them
// changes it. When a change is intended, check the pictures (the test saves its drawing) and
// commit the new value printed here.

#include "canvas.h"

#include <cstdint>
#include <random>

namespace {

constexpr std::uint64_t kExpectedChecksum = 0xfc02df175d1a2196ull;

class Random {
public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}
    // std::mt19937's sequence is fixed by the standard; the distributions are not, so the
    // ranges are made here.
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    COLORREF Colour() { return m_engine() & 0xFFFFFFu; }

private:
    std::mt19937 m_engine;
};

RECT RandomRect(Random& random) {
    return RECT{random.Between(-8, 70), random.Between(-8, 54), random.Between(-8, 70),
                random.Between(-8, 54)};
}

void ChangeClip(Random& random, HDC dc) {
    const RECT r = RandomRect(random);
    switch (random.Below(4)) {
    case 0:
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
        break;
    case 1:
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        break;
    case 2: {
        HRGN a = CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
        HRGN b = CreateRectRgn(random.Between(0, 30), random.Between(0, 20), 64, 48);
        CombineRgn(a, a, b, random.Between(RGN_AND, RGN_DIFF));
        SelectClipRgn(dc, a);
        DeleteObject(a);
        DeleteObject(b);
        break;
    }
    default:
        SelectClipRgn(dc, nullptr);
        break;
    }
}

void DrawFigure(Random& random, HDC dc) {
    static constexpr int kStyles[] = {PS_SOLID, PS_NULL, PS_INSIDEFRAME};
    HPEN pen = CreatePen(kStyles[random.Below(3)], random.Between(1, 3), random.Colour());
    HBRUSH brush = random.Below(4) == 0 ? reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                        : CreateSolidBrush(random.Colour());
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const RECT r = RandomRect(random);
    switch (random.Below(3)) {
    case 0:
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
    case 1:
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        break;
    default:
        RoundRect(dc, r.left, r.top, r.right, r.bottom, random.Between(0, 16),
                  random.Between(0, 16));
        break;
    }
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void Blit(Random& random, HDC dc, HDC other) {
    static constexpr DWORD kRops[] = {SRCCOPY, SRCAND,    SRCPAINT,  SRCINVERT, NOTSRCCOPY,
                                      PATCOPY, PATINVERT, MERGECOPY, DSTINVERT};
    const DWORD rop = kRops[random.Below(9)];
    HDC source = random.Below(2) ? dc : other;
    const int w = random.Between(-10, 40);
    const int h = random.Between(-10, 30);
    if (random.Below(3) == 0) {
        StretchBlt(dc, random.Between(-8, 60), random.Between(-8, 40), w, h, source,
                   random.Between(-4, 30), random.Between(-4, 30), random.Between(-20, 40),
                   random.Between(-20, 30), rop);
    } else {
        BitBlt(dc, random.Between(-8, 60), random.Between(-8, 40), w, h, source,
               random.Between(-4, 30), random.Between(-4, 30), rop);
    }
}

std::uint64_t Checksum(const Canvas& canvas) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const COLORREF pixel = canvas.At(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                hash = (hash ^ ((pixel >> shift) & 0xFFu)) * 1099511628211ull;
            }
        }
    }
    return hash;
}

TEST(RandomChecksum, FillsBlitsAndClipping) {
    Random random(20261215u);
    Canvas canvas(64, 48, kBlack);
    Canvas other(32, 32, kBlack);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            SetPixel(other.Dc(), x, y, RGB(x * 8, y * 8, (x ^ y) * 8));
        }
    }
    for (int step = 0; step < 600; ++step) {
        switch (random.Below(6)) {
        case 0: {
            const RECT r = RandomRect(random);
            HBRUSH brush = CreateSolidBrush(random.Colour());
            FillRect(canvas.Dc(), &r, brush);
            DeleteObject(brush);
            break;
        }
        case 1:
            ChangeClip(random, canvas.Dc());
            break;
        case 2:
            SetWindowOrgEx(canvas.Dc(), random.Between(-4, 4), random.Between(-4, 4), nullptr);
            break;
        case 3:
            DrawFigure(random, canvas.Dc());
            break;
        case 4: {
            HBRUSH brush = CreateSolidBrush(random.Colour());
            HGDIOBJ old = SelectObject(canvas.Dc(), brush);
            Blit(random, canvas.Dc(), other.Dc());
            SelectObject(canvas.Dc(), old);
            DeleteObject(brush);
            break;
        }
        default:
            SetPixel(canvas.Dc(), random.Between(-2, 66), random.Between(-2, 50), random.Colour());
            break;
        }
    }
    const std::uint64_t checksum = Checksum(canvas);
    if (checksum != kExpectedChecksum) {
        WritePng(*GetDCSurface(canvas.Dc()), "/tmp/random_checksum.png");
    }
    EXPECT_EQ(kExpectedChecksum, checksum)
        << "new checksum 0x" << std::hex << checksum << "; drawing saved to "
        << "/tmp/random_checksum.png";
}

} // namespace
