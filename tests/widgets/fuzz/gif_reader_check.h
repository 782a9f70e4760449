#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the stream reader over arbitrary bytes the way the animated picture control does
// (attach, count, rewind, take every cut) and checks what it must hold whatever the bytes:
// recognition as the header says, as many cuts as counted, and every cut a standalone GIF of
// 14 + G + S bytes that cuts to itself and that giflib opens. Returns an empty string when all
// holds, else what broke.
std::string CheckGifReader(const std::uint8_t* data, std::size_t size);
