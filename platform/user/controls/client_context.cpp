/*
 * Pairs BeginPaint with EndPaint, or GetDC with ReleaseDC, by the purpose given; EndPaint runs
 * even if no context was obtained.
 */
#include "platform/user/controls/client_context.h"

#include "platform/user/position_api.h"

ClientContext::ClientContext(HWND window, Purpose purpose) : m_window(window), m_purpose(purpose) {
    GetClientRect(window, &m_client);
    m_dc = purpose == Purpose::Paint ? BeginPaint(window, &m_paint) : GetDC(window);
}

ClientContext::~ClientContext() {
    if (m_purpose == Purpose::Paint) {
        EndPaint(m_window, &m_paint);
    } else if (m_dc) {
        ReleaseDC(m_window, m_dc);
    }
}
