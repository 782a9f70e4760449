#pragma once

#include "platform/base/win_types.h"
#include "tone/error_reporter.h"

#include <mutex>
#include <string>
#include <vector>

// Brings what the sound output has to tell the user, said on whatever thread noticed it, to
// the main thread, where the error reporter shows it in the main thread's own message loop.
class CSoundTroubleRelay {
public:
    explicit CSoundTroubleRelay(IErrorReporter& reporter);
    ~CSoundTroubleRelay();
    CSoundTroubleRelay(const CSoundTroubleRelay&) = delete;
    CSoundTroubleRelay& operator=(const CSoundTroubleRelay&) = delete;

    // Starts serving the texts on the calling thread's message loop; that thread must also be
    // the one that destroys the relay.
    void ServeOnThisThread();
    // From any thread; the text is shown once the serving thread next fetches messages.
    void Tell(const std::string& text);

private:
    void ShowPending();

    IErrorReporter& m_reporter;
    int m_wake = -1;
    UINT_PTR m_watch = 0;
    std::mutex m_lock;
    std::vector<std::string> m_pending;
};
