#pragma once

// A program a test runs: started with an environment of the test's choosing, waited for with
// a timeout, and never left behind (the destructor ends it).

#include <chrono>
#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

class CTestProcess {
public:
    CTestProcess() = default;
    ~CTestProcess() { Kill(); }
    CTestProcess(const CTestProcess&) = delete;
    CTestProcess& operator=(const CTestProcess&) = delete;

    // argv[0] is looked up in PATH; environment is the child's whole environment
    // (NAME=VALUE entries); standard output and error are appended to log (empty: /dev/null).
    // The program runs beside the test (posix_spawn).
    bool Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& log = {});
    // As Spawn, but the child is ended by the kernel should the test die first: for the parts
    // of a desktop (server, window manager, panel) that would otherwise outlive a crashed test.
    // keepFd stays open in the child (a server's readiness pipe).
    bool SpawnTied(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& log = {},
                   int keepFd = -1);

    pid_t Pid() const { return m_pid; }
    // True while the program has not ended (an ended one is reaped here).
    bool Running();
    // The exit status (128 + the signal when a signal ended it), or -1 when it still runs
    // after the timeout.
    int WaitForExit(std::chrono::milliseconds timeout);
    // The exit status of a program that has ended, -1 before.
    int ExitStatus() const { return m_status; }
    // Sends the signal, waits up to two seconds, then kills; nothing when it has ended.
    void Kill(int signal = SIGTERM);

private:
    bool Reap(bool block);

    pid_t m_pid = -1;
    int m_status = -1;
};

// The environment of this process as NAME=VALUE entries, without the names given.
std::vector<std::string> CurrentEnvironment(const std::vector<std::string>& without = {});
// Sets NAME=VALUE entries in an environment list, replacing entries of the same names.
void SetEnvironment(std::vector<std::string>& environment, const std::vector<std::string>& entries);
