// thread_cpu.cpp - /proc/self/task for the thread ids; the per-thread CPU clock that
// pthread_getcpuclockid builds, made from a kernel thread id instead of a pthread_t.
#include "line/thread_cpu.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <time.h>
#include <unistd.h>

namespace {

// The kernel's encoding of a thread's CPU clock: the inverted id, the scheduler clock, per thread.
clockid_t thread_clock(pid_t tid)
{
    constexpr clockid_t sched_clock = 2, per_thread = 4;
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | sched_clock | per_thread);
}

} // namespace

std::set<pid_t> process_threads()
{
    std::set<pid_t> ids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec))
        ids.insert(static_cast<pid_t>(std::atoi(entry.path().filename().c_str())));
    return ids;
}

std::chrono::nanoseconds thread_cpu_time(pid_t tid)
{
    timespec t{};
    if (clock_gettime(thread_clock(tid), &t) != 0) return std::chrono::nanoseconds(-1);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

long long resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
