#pragma once

#include "tools/artwork/canvas.h"

#include <string>

namespace artwork {

// Writes the canvas as an 8-bit RGBA PNG file; exits the generator with a message on failure.
void writePng(const std::string& path, const Canvas& canvas);

} // namespace artwork
