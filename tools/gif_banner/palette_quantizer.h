#pragma once

#include "banner_image.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Chooses at most maxColours colours for a set of pictures by median cut over their pixel
// histogram, then maps each colour to its nearest palette entry. Deterministic: the same
// pictures always give the same palette and the same indices.
class PaletteQuantizer {
public:
    PaletteQuantizer(const std::vector<RgbImage>& images, int maxColours);

    const std::vector<Rgb>& Palette() const { return m_palette; }
    int IndexOf(const Rgb& colour);

private:
    std::vector<Rgb> m_palette;
    std::unordered_map<std::uint32_t, int> m_nearest;
};
