// The process the crash tests kill: it writes values of the settings key round after round,
// through the registry calls, into the store XDG_CONFIG_HOME names.
//
//   registry_crash_writer FIRST COUNT FIRST_ROUND ROUNDS
//
// writes values FIRST to FIRST+COUNT-1 for ROUNDS rounds (0: until killed), numbered from
// FIRST_ROUND. It writes one byte to its standard output once the key is open, so that a test
// can time its kill from the start of the writing rather than from the start of the process.
#include "platform/base/error_codes.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/crash_versions.h"

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    int first = std::atoi(argv[1]);
    int count = std::atoi(argv[2]);
    long firstRound = std::atol(argv[3]);
    long rounds = std::atol(argv[4]);
    HKEY key = nullptr;
    if (first < 0 || count < 1 || first + count > kCrashValueCount ||
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCrashKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return 2;
    }
    if (write(STDOUT_FILENO, "r", 1) != 1) {
        return 2;
    }
    for (long n = firstRound; rounds == 0 || n < firstRound + rounds; ++n) {
        for (int i = first; i < first + count; ++i) {
            std::string text = CrashVersion(i, n);
            if (RegSetValueExA(key, kCrashValueNames[i], 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(text.data()),
                               static_cast<DWORD>(text.size())) != ERROR_SUCCESS) {
                return 3;
            }
        }
    }
    RegCloseKey(key);
    return 0;
}
