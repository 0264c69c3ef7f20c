// clock.h - where time comes from: a 32-bit millisecond tick count, sleep and the calendar time.
// Engine code asks current_clock() for both so tests can install a virtual clock. Thread-safe.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tick_ms() = 0;                 // wraps after 2^32 ms, like the system's
    virtual void sleep(std::chrono::milliseconds duration) = 0;
    // The calendar time, for what the panel is told (its clock).
    virtual std::chrono::system_clock::time_point wall_time() { return std::chrono::system_clock::now(); }
    // A sleep that ends early once `woken` holds: waits on `wake` (notified under `lock`, which
    // the caller holds) for at most `duration`. A virtual clock counts the sleep and returns.
    virtual void sleep_until_woken(std::chrono::milliseconds duration, std::condition_variable& wake,
                                   std::unique_lock<std::mutex>& lock, const std::function<bool()>& woken)
    {
        wake.wait_for(lock, duration, woken);
    }
};

// A request to stop that a worker's waits notice at once. Any thread.
class StopRequest {
public:
    void request();
    bool requested() const;

private:
    friend bool wait_for(std::chrono::milliseconds duration, StopRequest& stop);
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool requested_ = false;
};

// Waits `duration` on current_clock() (a virtual clock counts it and returns), ending early once
// `stop` is requested. True when the stop was requested, before or during the wait.
bool wait_for(std::chrono::milliseconds duration, StopRequest& stop);

Clock& current_clock();
void install_clock(Clock* clock);   // nullptr: back to the system clock

// Milliseconds from `since` to now on the tick count, correct across the 32-bit wrap.
std::uint32_t ticks_since(std::uint32_t since);
