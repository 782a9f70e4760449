/*
 * Takes snapshots of what the process's other threads have used and subtracts one from another:
 * Now() reads the clocks and /proc, and the two Since methods only compare stored numbers, so call
 * them on the later snapshot.
 */
#include "bench/sweep_quality/thread_usage.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::uint64_t SwitchesOf(const std::filesystem::path& status) {
    std::ifstream in(status);
    std::string line;
    std::uint64_t total = 0;
    while (std::getline(in, line)) {
        // The name must start the line, so a nonvoluntary line does not also match the shorter
        // name; counts of 40 and 2 give 42.
        for (const char* name : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            if (line.rfind(name, 0) == 0) {
                total += std::stoull(line.substr(std::string(name).size()));
            }
        }
    }
    return total;
}

} // namespace

ThreadUsage ThreadUsage::Now() {
    ThreadUsage usage;
    // The kernel's thread id, since that is what the task directories are named by.
    long self = static_cast<long>(syscall(SYS_gettid));
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        long id = std::stol(task.path().filename().string());
        if (id != self) {
            usage.m_switches[id] = SwitchesOf(task.path() / "status");
        }
    }
    usage.m_othersCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - Seconds(CLOCK_THREAD_CPUTIME_ID);
    return usage;
}

double ThreadUsage::CpuSecondsSince(const ThreadUsage& earlier) const {
    return m_othersCpu - earlier.m_othersCpu;
}

std::uint64_t ThreadUsage::WakeupsSince(const ThreadUsage& earlier) const {
    std::uint64_t total = 0;
    // A thread gone since `earlier` drops out of this sum, though its CPU time stays in the
    // process clock.
    for (const auto& [id, switches] : m_switches) {
        auto before = earlier.m_switches.find(id);
        total += switches - (before == earlier.m_switches.end() ? 0 : before->second);
    }
    return total;
}
