#pragma once

// PNG files of surfaces (libpng): tests save what they drew when a check fails, and the
// headless display saves snapshots. Pixels are written opaque; reading gives opaque pixels.

#include "platform/gdi/surface.h"

#include <optional>
#include <string>

bool WritePng(const Surface& surface, const std::string& path);
std::optional<Surface> ReadPng(const std::string& path);
