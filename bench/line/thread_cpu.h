// thread_cpu.h - CPU time of another thread of this process, by its kernel thread id, from the
// thread's own CPU clock (nanoseconds of run time, system and user), and the ids of the process's
// threads, to find a thread that a call started. Any thread.
#pragma once
#include <chrono>
#include <set>
#include <sys/types.h>

std::set<pid_t> process_threads();
// The run time of thread `tid` so far; -1 ns when it has ended.
std::chrono::nanoseconds thread_cpu_time(pid_t tid);
// How often thread `tid` has given up the processor to wait (a sleep, a blocking call); -1 when
// it has ended.
long long thread_waits(pid_t tid);
// The CPU time one sleep of `pause` costs the calling thread, the median of `count` sleeps.
std::chrono::nanoseconds cpu_of_one_sleep(std::chrono::milliseconds pause, int count);
// Resident memory of this process in bytes.
long long resident_bytes();
