#pragma once

#include "platform/gdi/surface.h"

#include <string>

// Writes an opaque 8-bit RGB PNG of the surface; false when the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);
