/*
 * Keeps the XP-look mark as a property on the window handle itself, so it is found through
 * whichever CWnd wraps that handle; a missing window counts as unmarked.
 */
#include "xplook/menu_window_mark.h"

void MarkMenuWindow(CWnd* window, BOOL mark) {
    if (window == nullptr || window->m_hWnd == nullptr) {
        return;
    }
    if (mark) {
        ::SetPropA(window->m_hWnd, kMenuXPProperty, reinterpret_cast<HANDLE>(1));
    } else {
        ::RemovePropA(window->m_hWnd, kMenuXPProperty);
    }
}

BOOL IsMenuWindowMarked(CWnd* window) {
    if (window == nullptr || window->m_hWnd == nullptr) {
        return FALSE;
    }
    return ::GetPropA(window->m_hWnd, kMenuXPProperty) != nullptr ? TRUE : FALSE;
}
