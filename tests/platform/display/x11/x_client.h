#pragma once

// What another X client does to our windows, sent from a connection of its own.

#include <memory>
#include <string>

struct _XDisplay;

// The close request a window manager sends (WM_PROTOCOLS / WM_DELETE_WINDOW).
bool SendDeleteWindow(const std::string& display, unsigned long window);

// Whether some client holds an active grab of the pointer or the keyboard, as another client
// finds out: its own grab of the device is refused.
bool PointerGrabbed(const std::string& display);
bool KeyboardGrabbed(const std::string& display);

// A plain window of another program, managed by the window manager, that counts the presses
// and keys it receives.
class CForeignXWindow {
public:
    CForeignXWindow(const std::string& display, int x, int y, int width, int height);
    ~CForeignXWindow();
    CForeignXWindow(const CForeignXWindow&) = delete;
    CForeignXWindow& operator=(const CForeignXWindow&) = delete;

    bool Open() const { return m_display != nullptr; }
    unsigned long Id() const { return m_window; }
    bool Viewable();
    // Reads what has arrived so far.
    int ButtonPresses();
    int KeyPresses();

private:
    void Drain();

    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    int m_buttonPresses = 0;
    int m_keyPresses = 0;
};
