// fake_clock.h - virtual time for tests: sleep advances the tick count at once, nothing waits
// (a sleep that a condition may end returns at once too). One thread's sleeps may be handed to
// a pause instead, as the side of a VirtualTimePipe whose peer must wait too before time moves.
// Installs itself while alive. Thread-safe.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/clock.h"

class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint32_t start_tick = 1000, std::uint32_t step_per_read = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint32_t tick_ms() override;   // advances by step_per_read after each read
    void sleep(std::chrono::milliseconds duration) override;
    // Counted as a sleep and returns at once, unless `woken` already holds.
    void sleep_until_woken(std::chrono::milliseconds duration, std::condition_variable& wake,
                           std::unique_lock<std::mutex>& lock, const std::function<bool()>& woken) override;
    // The calendar time set last (the system's at construction); it does not move by itself.
    std::chrono::system_clock::time_point wall_time() override;
    void set_wall_time(std::chrono::system_clock::time_point when);

    // From now on the calling thread's sleeps (counted as sleeps still) are `pause` calls; an
    // empty function makes them advance the clock at once again.
    void pause_this_thread_with(std::function<void(std::chrono::milliseconds)> pause);

    void advance(std::chrono::milliseconds duration);
    std::uint64_t slept_ms() const { return slept_.load(); }   // total of every sleep
    std::uint32_t now() const { return tick_.load(); }

private:
    std::atomic<std::uint32_t> tick_;
    std::uint32_t step_;
    std::atomic<std::uint64_t> slept_{0};
    std::atomic<std::chrono::system_clock::rep> wall_;
    std::mutex pause_lock_;
    std::thread::id paused_thread_;
    std::function<void(std::chrono::milliseconds)> pause_;
};
