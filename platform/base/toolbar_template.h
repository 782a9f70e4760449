#pragma once

#include "platform/base/win_types.h"

#include <cstddef>
#include <optional>
#include <vector>

// A toolbar resource: the size of its buttons and their commands in order, 0 standing for a
// separator. The images are the bitmap resource of the same id, one button wide each.
struct ToolbarTemplate {
    WORD buttonWidth = 0;
    WORD buttonHeight = 0;
    std::vector<WORD> commands;
};

std::optional<ToolbarTemplate> ParseToolbarTemplate(const void* data, std::size_t size);
std::vector<BYTE> SerializeToolbarTemplate(const ToolbarTemplate& toolbar);
