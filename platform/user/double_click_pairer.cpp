/*
 * Compares each press with the remembered one, then either uses that one up or remembers the new
 * press instead.
 */
#include "platform/user/double_click_pairer.h"

#include "platform/gdi/system_metrics.h"
#include "platform/user/input_api.h"

#include <cstdlib>

bool DoubleClickPairer::Pairs(UINT button, DWORD timeMs, POINT at) {
    // Unsigned subtraction survives a clock wrap: 0xFFFFFFF0 to 0x10 gives 32 ms.
    DWORD elapsed = timeMs - m_time;
    bool paired = m_pending && button == m_button && elapsed <= GetDoubleClickTime() &&
                  std::abs(at.x - m_at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                  std::abs(at.y - m_at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (paired) {
        m_pending = false;
        return true;
    }
    m_pending = true;
    m_button = button;
    m_time = timeMs;
    m_at = at;
    return false;
}
