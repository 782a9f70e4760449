#pragma once

#include "platform/base/win_types.h"

#include <cstddef>
#include <optional>
#include <vector>

// Keyboard accelerators: a key with its modifiers that stands for a command.
inline constexpr BYTE FVIRTKEY = 0x01; // key is a virtual key code, else a character code
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// Reads an accelerator resource (layout "VAC1"); nullopt when the bytes are not a whole one.
std::optional<std::vector<ACCEL>> ParseAcceleratorTable(const void* data, std::size_t size);
std::vector<BYTE> SerializeAcceleratorTable(const std::vector<ACCEL>& entries);
