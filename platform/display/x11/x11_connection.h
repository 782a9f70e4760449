#pragma once

// The X server connection of the process: the display, its default screen, the atoms the
// display speaks, and what a broken connection or a protocol error turns into (one line on
// stderr and a flag the event pump turns into the orderly end).

#include "platform/display/x11/x11_headers.h"

#include <atomic>

struct X11Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom wmTakeFocus;
    Atom motifWmHints;
    Atom netWmName;
    Atom netWmIcon;
    Atom netWmState;
    Atom netWmStateAbove;
    Atom netWmStateSkipTaskbar;
    Atom netWmStateSkipPager;
    Atom netWmWindowType;
    Atom netWmWindowTypeNormal;
    Atom netWmWindowTypeDialog;
    Atom netWmWindowTypeUtility;
    Atom netWmWindowTypePopupMenu;
    Atom netWmMoveResize;
    Atom netActiveWindow;
    Atom netWmPid;
    Atom utf8String;
    Atom veltraneWindow;  // on every managed window of ours: the owning process id
    Atom veltraneCommand; // a request from another process of ours (client message)
    Atom veltraneTime;    // touched to learn the server's time
};

// For the length of a scope, protocol errors on the connection are expected (another
// process's window may vanish between two requests) and end nothing. The scope ends once the
// server has answered everything asked in it. Use under the display's lock.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
    // Whether a request made so far in the scope failed.
    bool Caught() const;

private:
    XDisplay* m_display;
};

class X11Connection {
public:
    // Null display when the server cannot be reached.
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    XDisplay* Get() const { return m_display; }
    int Screen() const { return m_screen; }
    Window Root() const { return m_root; }
    Visual* TrueColorVisual() const { return m_visual; }
    const X11Atoms& Atoms() const { return m_atoms; }
    // Whether the screen stores pixels as 32-bit words 0x00RRGGBB in the machine's byte order,
    // the layer's own layout, so that surfaces go to the server without conversion.
    bool NativePixels() const { return m_nativePixels; }
    bool HasShape() const { return m_hasShape; }
    bool HasSharedMemory() const { return m_hasShm; }
    // The event type of MIT-SHM's completion of a put.
    int ShmCompletionType() const { return m_shmCompletion; }

    // Set once the connection is gone or the server refused a request; the event pump ends
    // the program then.
    static bool Failed();

private:
    void InternAtoms();
    void InspectVisual();

    XDisplay* m_display = nullptr;
    int m_screen = 0;
    Window m_root = 0;
    Visual* m_visual = nullptr;
    X11Atoms m_atoms{};
    bool m_nativePixels = false;
    bool m_hasShape = false;
    bool m_hasShm = false;
    int m_shmCompletion = -1;
};
