#pragma once

#include "platform/base/win_types.h"

#include <string>

// A named marker of a running copy: it exists while one process holds it and vanishes when
// that process ends, however it ends. It is an exclusive flock on a file in a folder the user
// owns and no one else may enter: $XDG_RUNTIME_DIR/veltrane when the runtime folder is the
// user's with mode 0700, else $XDG_CACHE_HOME/veltrane (~/.cache/veltrane). A folder another
// user made, or a marker file that cannot be opened as a regular file, is passed over for the
// next one. The kernel drops the lock when the last descriptor of the holder goes away, so a
// crash or SIGKILL never leaves a stale marker behind; the descriptor is close-on-exec, so a
// program started by the holder does not keep it alive either. The file itself stays (removing it
// would let two processes lock two different files of the same name).
//
// CreateSemaphoreA(nullptr, initial, max, name) maps onto it this way: the handle owns a
// CRunningMarker; Acquire() == Acquired gives the handle with last error 0; AlreadyExists gives
// a handle as well (it holds nothing) with last error ERROR_ALREADY_EXISTS; Failed gives null
// with the code from Error(). CloseHandle destroys the marker, which releases it.
class CRunningMarker {
public:
    enum class Result { Acquired, AlreadyExists, Failed };

    CRunningMarker() = default;
    ~CRunningMarker();
    CRunningMarker(CRunningMarker&& other) noexcept;
    CRunningMarker& operator=(CRunningMarker&& other) noexcept;
    CRunningMarker(const CRunningMarker&) = delete;
    CRunningMarker& operator=(const CRunningMarker&) = delete;

    // Takes the marker called name. A name held by any descriptor (this process included)
    // gives AlreadyExists. Failed leaves the reason in Error() (ERROR_INVALID_NAME for an empty
    // or too long name, ERROR_ACCESS_DENIED for a folder that is not the user's own, ...).
    Result Acquire(const char* name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    DWORD Error() const { return m_error; }

    // The first folder markers may live in, created on demand with mode 0700 and checked to be
    // a real folder owned by the user. Empty when none can be made safe; the reason is in error.
    static std::string MarkerFolder(DWORD& error);
    // The file name a marker name maps to: letters, digits, '-', '_' and inner '.' stay, every
    // other byte becomes %XX, so no name can leave the folder or hide as a dot file. Empty for
    // an empty or too long name.
    static std::string FileNameFor(const char* name);

private:
    int m_fd = -1;
    DWORD m_error = 0;
};
