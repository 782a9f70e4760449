#pragma once

#include "platform/base/win_types.h"

#include <cstdint>

// Where rasterised text goes. The font code hands over horizontal runs of coverage (0 = none,
// 255 = full) in the target's pixel coordinates; the target clips them and blends the colour
// in. A device context implements this over its surface and clip region.
class IGlyphSink {
public:
    virtual ~IGlyphSink() = default;
    virtual void BlendCoverage(int x, int y, const std::uint8_t* coverage, int count,
                               COLORREF colour) = 0;
};
