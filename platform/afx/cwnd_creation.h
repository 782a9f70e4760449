#pragma once

// While a CWnd creates its window, the window is made the object's at its very first message
// (WM_NCCREATE), so that WM_CREATE and everything sent during creation reach the object's
// message map: a class's OnCreate can make child windows and refuse the window.

class CWnd;

class AfxCreationScope {
public:
    // Ties `object` to the next window this thread creates.
    explicit AfxCreationScope(CWnd* object);
    ~AfxCreationScope();
    // Whether the object got its window (whatever became of the window afterwards).
    bool Taken() const { return m_taken; }
    AfxCreationScope(const AfxCreationScope&) = delete;
    AfxCreationScope& operator=(const AfxCreationScope&) = delete;

private:
    friend struct AfxCreationHook;
    CWnd* m_object;
    AfxCreationScope* m_outer;
    bool m_taken = false;
};
