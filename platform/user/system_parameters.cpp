/*
 * Answers a handful of system parameter queries with fixed values, or from the display's screen
 * size for the work area; a null buffer or another action fails with ERROR_INVALID_PARAMETER.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/user/display_driver.h"
#include "platform/user/system_api.h"

BOOL SystemParametersInfoA(UINT action, UINT, PVOID pvParam, UINT) {
    if (pvParam == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (action) {
    case SPI_GETKEYBOARDCUES:
        *static_cast<BOOL*>(pvParam) = FALSE;
        return TRUE;
    case SPI_GETWORKAREA: {
        SIZE screen = Display().ScreenSize();
        *static_cast<RECT*>(pvParam) = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    // Width and height share one answer, written as a UINT, so pvParam must point to one.
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
        *static_cast<UINT*>(pvParam) = 4;
        return TRUE;
    case SPI_GETMOUSEHOVERTIME:
        *static_cast<UINT*>(pvParam) = 400;
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}
