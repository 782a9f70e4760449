#include "platform/display/x11/x11_cursors.h"

namespace {

unsigned FontShapeFor(UINT_PTR id) {
    switch (id) {
    case 32513:
        return XC_xterm;
    case 32514:
        return XC_watch;
    case 32515:
        return XC_crosshair;
    case 32642:
        return XC_bottom_right_corner;
    case 32643:
        return XC_bottom_left_corner;
    case 32644:
        return XC_sb_h_double_arrow;
    case 32645:
        return XC_sb_v_double_arrow;
    case 32646:
        return XC_fleur;
    case 32648:
        return XC_X_cursor;
    case 32649:
        return XC_hand2;
    default:
        return XC_left_ptr;
    }
}

} // namespace

X11Cursors::~X11Cursors() {
    for (auto& [shape, cursor] : m_fontCursors) {
        XFreeCursor(m_x.Get(), cursor);
    }
}

Cursor X11Cursors::For(HCURSOR cursor) {
    unsigned shape = FontShapeFor(reinterpret_cast<UINT_PTR>(cursor));
    auto found = m_fontCursors.find(shape);
    if (found != m_fontCursors.end()) {
        return found->second;
    }
    Cursor created = XCreateFontCursor(m_x.Get(), shape);
    m_fontCursors[shape] = created;
    return created;
}
