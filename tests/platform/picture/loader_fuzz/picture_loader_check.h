#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Loads any bytes as a picture the way the animated banner does and, when they load, draws
// the picture whole, scaled and in part. Empty when everything held; otherwise what broke: a
// failure that still handed out a picture, a success without one, a picture without size.
// Memory faults are left to the sanitizers.
std::string CheckPictureLoader(const std::uint8_t* data, std::size_t size);
