#pragma once

// The layer's cursors as X cursors. System cursors carry their id as the handle and map to
// the cursor font's shapes. A cursor of the program's own is built once from its picture as
// a two-colour X cursor (core X cursors have no more colours and cannot invert the screen:
// the picture's darkest and lightest colours are used, and its inverting pixels show in the
// darkest, black for a monochrome cursor).

#include "platform/base/win_types.h"
#include "platform/display/x11/x11_connection.h"
#include "platform/gdi/surface.h"

#include <map>
#include <vector>

class X11Cursors {
public:
    explicit X11Cursors(const X11Connection& connection) : m_x(connection) {}
    ~X11Cursors();
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;

    // Whether For has the cursor's own shape without a picture: system cursors, and the
    // program's cursors already built.
    bool Knows(HCURSOR cursor) const;
    // Builds the X cursor of a program's cursor from its picture (as CursorPicture gives it),
    // unless it is already built.
    void Build(HCURSOR cursor, const Surface& pixels, POINT hotSpot);
    // The cursor's X cursor; the arrow for a cursor that has none.
    Cursor For(HCURSOR cursor);
    // The program's cursors built so far, and letting go of one (its X cursor is freed).
    std::vector<HCURSOR> Built() const;
    void Forget(HCURSOR cursor);

private:
    Cursor FontCursor(unsigned shape);

    const X11Connection& m_x;
    std::map<unsigned, Cursor> m_fontCursors;
    std::map<HCURSOR, Cursor> m_pictureCursors;
};
