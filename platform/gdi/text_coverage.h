#pragma once

// Text rendered into a coverage mask, for DrawStateA. Defined by the text output code.
// Internal.

#include "platform/gdi/device_context.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Lays out one line of text in the context's font (with '&' prefixes when prefix is set) and
// measures it; when mask is not null, renders its coverage into a width x height mask with the
// text's top-left at (0, 0).
bool RenderTextCoverage(DeviceContext& c, std::string_view text, bool prefix, SIZE& size,
                        std::vector<std::uint8_t>* mask, int width, int height);
