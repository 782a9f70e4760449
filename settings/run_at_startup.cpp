/*
 * Switches the start with the desktop on or off by writing or deleting one value, and reads the
 * state back from that same value, so no separate flag can disagree with it. Switching on first
 * needs the program's own path; without it nothing is written.
 */
#include "settings/run_at_startup.h"

#include "platform/base/last_error.h"
#include "platform/base/module_path.h"
#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "settings/settings_keys.h"
#include "settings/sweep_settings_store.h"

#include <cstdio>
#include <string>

namespace {

constexpr unsigned kPathBufferSize = 260;

// The program's full path, or nothing when it does not fit the buffer: a cut path would
// start nothing, or something else.
bool GetProgramPath(std::string& path) {
    char buffer[kPathBufferSize] = {};
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
    // GetModuleFileNameA returns 0 on failure and the buffer's size when it had to cut the path.
    // The longest path accepted is thus 259 characters, which with its zero just fits the 260
    // bytes that ReadRegistryString can read back.
    if (length == 0 || length >= sizeof(buffer)) {
        return false;
    }
    path.assign(buffer, length);
    return true;
}

} // namespace

bool IsRunAtStartup() {
    std::string ignored;
    return ReadRegistryString(HKEY_LOCAL_MACHINE, kRunKey, kRunValueName, ignored);
}

void SetRunAtStartup(IErrorReporter& reporter, bool on) {
    EnsureSettingsKeys(reporter);
    if (!on) {
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, kRunValueName);
        return;
    }
    std::string path;
    if (!GetProgramPath(path)) {
        std::fprintf(stderr, "veltrane: Cannot set program run on startup: the program's path "
                             "is too long for the entry\n");
        reporter.ReportError("Cannot set program run on startup");
    } else if (!WriteRegistryString(HKEY_LOCAL_MACHINE, kRunKey, kRunValueName, path)) {
        ExplainRegistryFailure("Cannot set program run on startup", HKEY_LOCAL_MACHINE, kRunKey,
                               kRunValueName, GetLastError());
        reporter.ReportError("Cannot set program run on startup");
    }
}
