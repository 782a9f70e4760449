#include "platform/gdi/text_coverage.h"

// Built while the text engine is not: text has no size and no pixels.
bool RenderTextCoverage(DeviceContext&, std::string_view, bool, SIZE& size,
                        std::vector<std::uint8_t>*, int, int) {
    size = SIZE{0, 0};
    return false;
}
