// thread_cpu.cpp - /proc/self/task for the thread ids; the per-thread CPU clock that
// pthread_getcpuclockid builds, made from a kernel thread id instead of a pthread_t.
#include "line/thread_cpu.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <time.h>
#include <unistd.h>

#include "platform/clock.h"

namespace {

// The kernel's encoding of a thread's CPU clock: the inverted id, the scheduler clock, per thread.
clockid_t thread_clock(pid_t tid)
{
    // The id is inverted and shifted left by three, so the low three bits hold the clock kind and
    // the per-thread flag.
    constexpr clockid_t sched_clock = 2, per_thread = 4;
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | sched_clock | per_thread);
}

} // namespace

std::set<pid_t> process_threads()
{
    std::set<pid_t> ids;
    std::error_code ec;
    // Each directory name under /proc/self/task is a thread id; if the directory cannot be read,
    // ec takes the error and the set comes back empty instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec))
        ids.insert(static_cast<pid_t>(std::atoi(entry.path().filename().c_str())));
    return ids;
}

std::chrono::nanoseconds thread_cpu_time(pid_t tid)
{
    timespec t{};
    // A failing clock_gettime, as for a thread that has ended, gives -1 ns.
    if (clock_gettime(thread_clock(tid), &t) != 0) return std::chrono::nanoseconds(-1);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

long long thread_waits(pid_t tid)
{
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atoll(line.c_str() + 24);
    return -1;
}

std::chrono::nanoseconds cpu_of_one_sleep(std::chrono::milliseconds pause, int count)
{
    std::vector<long long> costs;
    for (int i = 0; i < count; ++i) {
        timespec before{}, after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        current_clock().sleep(pause);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        costs.push_back((after.tv_sec - before.tv_sec) * 1'000'000'000LL + (after.tv_nsec - before.tv_nsec));
    }
    // Sorting and taking the middle element gives the median, e.g. costs[100] of 200; a count of 0
    // gives 0.
    std::sort(costs.begin(), costs.end());
    return std::chrono::nanoseconds(costs.empty() ? 0 : costs[costs.size() / 2]);
}

long long resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    // The second field of statm is the resident page count, turned into bytes by the page size.
    return resident * sysconf(_SC_PAGESIZE);
}
