// The processes the crash tests kill. They write values of the settings key round after round,
// through the registry calls, into the store XDG_CONFIG_HOME names.
//
//   registry_crash_writer rounds FIRST COUNT ROUNDS
//       writes values FIRST to FIRST+COUNT-1 for ROUNDS rounds, numbered from 1, and ends.
//   registry_crash_writer serve
//       for every number N read from its standard input, forks a writer of all values in
//       rounds numbered from N, which writes its process id as a line once its key is open and
//       then writes until it is killed; when that writer has ended, prints "end STATUS".
//
// Serving from one small process makes a kill cost one fork of it, not the start of a
// program, which keeps a thousand kills quick in sanitizer builds too.
#include "platform/base/error_codes.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/crash_versions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteLine(const std::string& line) {
    std::string text = line + "\n";
    return write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool OpenKey(HKEY& key) {
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCrashKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
}

bool WriteRound(HKEY key, int first, int count, long n) {
    for (int i = first; i < first + count; ++i) {
        std::string text = CrashVersion(i, n);
        if (RegSetValueExA(key, kCrashValueNames[i], 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(text.data()),
                           static_cast<DWORD>(text.size())) != ERROR_SUCCESS) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void WriteUntilKilled(long firstRound) {
    HKEY key = nullptr;
    if (!OpenKey(key) || !WriteLine(std::to_string(getpid()))) {
        _exit(2);
    }
    for (long n = firstRound;; ++n) {
        if (!WriteRound(key, 0, kCrashValueCount, n)) {
            _exit(3);
        }
    }
}

int Serve() {
    char line[64];
    FILE* input = stdin;
    while (std::fgets(line, sizeof(line), input) != nullptr) {
        long firstRound = std::atol(line);
        pid_t writer = fork();
        if (writer < 0) {
            return 2;
        }
        if (writer == 0) {
            WriteUntilKilled(firstRound);
        }
        int status = 0;
        if (waitpid(writer, &status, 0) != writer || !WriteLine("end " + std::to_string(status))) {
            return 2;
        }
    }
    return 0;
}

int WriteRounds(int first, int count, long rounds) {
    HKEY key = nullptr;
    if (first < 0 || count < 1 || first + count > kCrashValueCount || !OpenKey(key)) {
        return 2;
    }
    for (long n = 1; n <= rounds; ++n) {
        if (!WriteRound(key, first, count, n)) {
            return 3;
        }
    }
    RegCloseKey(key);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0) {
        return Serve();
    }
    if (argc == 5 && std::strcmp(argv[1], "rounds") == 0) {
        return WriteRounds(std::atoi(argv[2]), std::atoi(argv[3]), std::atol(argv[4]));
    }
    return 2;
}
