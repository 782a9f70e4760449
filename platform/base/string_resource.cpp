/*
 * Copies a string resource into a caller's buffer, terminated and cut between characters when it
 * does not fit.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"

#include <cstring>

namespace {

// The longest prefix of at most `limit` bytes that does not end inside a UTF-8 sequence.
std::size_t CutAtCharacter(const BYTE* text, std::size_t size, std::size_t limit) {
    if (size <= limit) {
        return size;
    }
    std::size_t cut = limit;
    // text[cut] is the first byte left out; if it is a continuation byte, the cut would split a
    // character. For 61 C3 A9 and limit 2 it lands on A9 and steps back to 1.
    while (cut > 0 && (text[cut] & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

} // namespace

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied before the lookup, so the failures below leave a terminated string.
    buffer[0] = '\0';
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_STRING);
    if (found == nullptr) {
        return 0;
    }
    const auto* text = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    const std::size_t size = SizeofResource(instance, found);
    // One byte is kept for the terminator.
    const std::size_t count = CutAtCharacter(text, size, static_cast<std::size_t>(bufferMax) - 1);
    std::memcpy(buffer, text, count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
