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
// Resident memory of this process in bytes.
long long resident_bytes();
