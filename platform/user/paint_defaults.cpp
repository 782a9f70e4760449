#include "platform/user/def_window_handlers.h"
#include "platform/user/paint_api.h"

LRESULT DefPaintMessage(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_PAINT:
        ValidateRect(window, nullptr);
        return 0;
    default:
        return 0;
    }
}
