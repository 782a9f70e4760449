// A seeded random mix of fills, figures, lines, blits and clipping whose every output pixel
// goes into one checksum. The committed value pins the pixel rules: a change to any of them
// changes it. When a change is intended, check the pictures (the test saves its drawing) and
// commit the new value printed here.

#include "canvas.h"

#include <cstdint>
#include <random>

namespace {

// Replays 600 drawing steps from one fixed seed on a 64 x 48 canvas and folds the final pixels
// into a 64-bit hash that is compared with this constant. The helpers share one Random by
// reference, so the number and order of draws are part of the expected value: adding, dropping or
// moving a draw shifts what follows it. Pixels, clip and window origin carry over from step to
// step, while pens and brushes are put back at the end of the step that selected them.
constexpr std::uint64_t kExpectedChecksum = 0xfe378b51a2ee7febull;

class Random {
public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}
    // std::mt19937's sequence is fixed by the standard; the distributions are not, so the
    // ranges are made here.
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(n)); }
    // Both ends are included: Between(-8, 70) adds Below(79), which is 0 to 78, to -8. A high
    // below low - 1 turns negative and becomes a huge modulus in Below, and high equal to low - 1
    // divides by zero.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // The mask leaves the top byte of the COLORREF zero, so the value is a plain RGB colour.
    COLORREF Colour() { return m_engine() & 0xFFFFFFu; }

private:
    std::mt19937 m_engine;
};

// The edges can come out reversed or equal and can lie outside the canvas. Braced initialisers are
// evaluated left to right, so the four draws keep their order here, which call arguments would not
// guarantee.
RECT RandomRect(Random& random) {
    return RECT{random.Between(-8, 70), random.Between(-8, 54), random.Between(-8, 70),
                random.Between(-8, 54)};
}

// The rectangle is drawn before the choice, even for the branch that ignores it. The first two
// cases narrow the clip already in force, the third replaces it and the last removes it.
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
        // Arguments are drawn one statement at a time: their order of evaluation within a
        // call differs between compilers.
        HRGN a = CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
        const int left = random.Between(0, 30);
        const int top = random.Between(0, 20);
        HRGN b = CreateRectRgn(left, top, 64, 48);
        // RGN_AND to RGN_DIFF are the consecutive values 1 to 4, so RGN_COPY stays out. The region
        // a is source and destination at once.
        CombineRgn(a, a, b, random.Between(RGN_AND, RGN_DIFF));
        SelectClipRgn(dc, a);
        // The clip stays in force for later steps after this, so the DC must not depend on the
        // handle.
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
    const int style = kStyles[random.Below(3)];
    const int width = random.Between(1, 3);
    HPEN pen = CreatePen(style, width, random.Colour());
    // One time in four there is no fill and no colour is drawn, so the count of draws depends on
    // the path taken.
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
    default: {
        const int cornerWidth = random.Between(0, 16);
        RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, random.Between(0, 16));
        break;
    }
    }
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.bottom);
    // The old objects go back first, because GDI does not delete a pen or brush that is still
    // selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void Blit(Random& random, HDC dc, HDC other) {
    static constexpr DWORD kRops[] = {SRCCOPY, SRCAND,    SRCPAINT,  SRCINVERT, NOTSRCCOPY,
                                      PATCOPY, PATINVERT, MERGECOPY, DSTINVERT};
    // The bound has to match the length of kRops.
    const DWORD rop = kRops[random.Below(9)];
    // Half the blits read the canvas they write, which brings in overlapping copies.
    HDC source = random.Below(2) ? dc : other;
    // Zero and negative sizes are in range, so empty and mirrored blits occur too.
    const int w = random.Between(-10, 40);
    const int h = random.Between(-10, 30);
    const bool stretch = random.Below(3) == 0;
    const int x = random.Between(-8, 60);
    const int y = random.Between(-8, 40);
    const int sx = random.Between(-4, 30);
    const int sy = random.Between(-4, 30);
    if (stretch) {
        // Drawn in its own statement, so that only one draw is left inside the call.
        const int sw = random.Between(-20, 40);
        StretchBlt(dc, x, y, w, h, source, sx, sy, sw, random.Between(-20, 30), rop);
    } else {
        BitBlt(dc, x, y, w, h, source, sx, sy, rop);
    }
}

// Each pixel gives three bytes, red first, and each byte is xored in before the multiplication, so
// position matters as well as value. Overflow wraps, as unsigned arithmetic defines.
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
            // Red and green encode the position, so all 1024 source pixels differ and a shifted
            // blit shows. The largest value is 31 * 8 = 248; at x = 5, y = 3 blue is 6 * 8 = 48.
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
        case 2: {
            const int x = random.Between(-4, 4);
            SetWindowOrgEx(canvas.Dc(), x, random.Between(-4, 4), nullptr);
            break;
        }
        case 3:
            DrawFigure(random, canvas.Dc());
            break;
        case 4: {
            // The pattern operations in Blit paint with this brush.
            HBRUSH brush = CreateSolidBrush(random.Colour());
            HGDIOBJ old = SelectObject(canvas.Dc(), brush);
            Blit(random, canvas.Dc(), other.Dc());
            SelectObject(canvas.Dc(), old);
            DeleteObject(brush);
            break;
        }
        default: {
            const int x = random.Between(-2, 66);
            const int y = random.Between(-2, 50);
            SetPixel(canvas.Dc(), x, y, random.Colour());
            break;
        }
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
