#pragma once

#include <cstdint>
#include <map>

// What the process's other threads have cost so far: CPU time (the process's, less the calling
// thread's) and wake-ups (voluntary and involuntary context switches of every other thread,
// from /proc/self/task). The caller only sleeps between two readings, so the difference is what
// the threads under measurement did.
class ThreadUsage {
public:
    static ThreadUsage Now();

    // CPU seconds and wake-ups between `earlier` and this reading. A thread that started
    // between the two counts from zero.
    double CpuSecondsSince(const ThreadUsage& earlier) const;
    std::uint64_t WakeupsSince(const ThreadUsage& earlier) const;

private:
    double m_othersCpu = 0;
    std::map<long, std::uint64_t> m_switches; // by thread id, the caller's left out
};
