#pragma once

// While the layer asks a window for what it would show (the notification area learning an
// icon's popup by giving its owner a right click nobody made), the owner's answer must stay off
// the screen: a modal box it opens is refused at once (DialogBox returns -1) and the foreground
// stays where it is. The scope is the calling thread's; scopes nest.
class CProbeScope {
public:
    CProbeScope();
    ~CProbeScope();
    CProbeScope(const CProbeScope&) = delete;
    CProbeScope& operator=(const CProbeScope&) = delete;
};

// True on a thread inside a CProbeScope.
bool IsProbeRunning();
