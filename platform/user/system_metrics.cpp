/*
 * Answers the frame and screen measurements and a few system parameters, from fixed values except
 * for the screen size, which is asked of the display on each call. The two functions fail
 * differently: an unknown metric gives a plain 0, while an unknown parameter gives FALSE and sets
 * the last error.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/user/display_driver.h"
#include "platform/user/system_api.h"

// The metrics of the layer's classic frame: a 3-pixel dialog frame, a 19-pixel caption with
// 16 x 14 buttons, 2-pixel edges, 32-pixel icons and 16-pixel small icons.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return Display().ScreenSize().cx;
    case SM_CYSCREEN:
        return Display().ScreenSize().cy;
    case SM_CYCAPTION:
        return 19;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    default:
        return 0;
    }
}

// uiParam and winIni are ignored. pvParam must point to the type the action writes: a BOOL for the
// cues, a RECT for the work area, a UINT for the hover values.
BOOL SystemParametersInfoA(UINT action, UINT, PVOID pvParam, UINT) {
    // Tested before the action, so null fails for every action.
    if (pvParam == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (action) {
    case SPI_GETKEYBOARDCUES:
        *static_cast<BOOL*>(pvParam) = FALSE;
        return TRUE;
    case SPI_GETWORKAREA: {
        // A 1920 by 1080 screen gives the RECT 0, 0, 1920, 1080.
        SIZE screen = Display().ScreenSize();
        *static_cast<RECT*>(pvParam) = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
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
