/*
 * Keeps the low 32 bits of the steady clock's millisecond count.
 */
#include "platform/base/tick_count.h"

#include <chrono>

DWORD GetTickCount() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
