#pragma once

// The layer's cursors as X cursors. System cursors carry their id as the handle and map to
// the cursor font's shapes; cursors of our own resources show as the arrow until the layer
// can hand over their pictures.

#include "platform/base/win_types.h"
#include "platform/display/x11/x11_connection.h"

#include <map>

class X11Cursors {
public:
    explicit X11Cursors(const X11Connection& connection) : m_x(connection) {}
    ~X11Cursors();
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;

    Cursor For(HCURSOR cursor);

private:
    const X11Connection& m_x;
    std::map<unsigned, Cursor> m_fontCursors;
};
