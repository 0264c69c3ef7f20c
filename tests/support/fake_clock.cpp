/*
 * Gives tests a tick count that moves only when sleep, advance or a per-read step moves it,
 * installed as the program's clock for this object's lifetime. A thread registered through
 * pause_this_thread_with hands its sleeps to that function instead of advancing time itself.
 */
#include "support/fake_clock.h"

FakeClock::FakeClock(std::uint32_t start_tick, std::uint32_t step_per_read)
    : tick_(start_tick), step_(step_per_read), wall_(std::chrono::system_clock::now().time_since_epoch().count())
{
    install_clock(this);
}

FakeClock::~FakeClock() { install_clock(nullptr); }

// fetch_add returns the old value, so a read sees the tick before the step: from 1000 with step 5,
// reads give 1000, 1005, 1010.
std::uint32_t FakeClock::tick_ms() { return tick_.fetch_add(step_); }

// The pause is copied under the lock and called outside it, so a pause that blocks never holds
// pause_lock_; sleeps on any other thread advance the tick at once.
void FakeClock::sleep(std::chrono::milliseconds duration)
{
    slept_ += static_cast<std::uint64_t>(duration.count());
    std::function<void(std::chrono::milliseconds)> pause;
    {
        const std::lock_guard guard(pause_lock_);
        if (paused_thread_ == std::this_thread::get_id()) pause = pause_;
    }
    if (pause)
        pause(duration);
    else
        advance(duration);
}

void FakeClock::pause_this_thread_with(std::function<void(std::chrono::milliseconds)> pause)
{
    const std::lock_guard guard(pause_lock_);
    paused_thread_ = pause ? std::this_thread::get_id() : std::thread::id{};
    pause_ = std::move(pause);
}

// Only `woken` is checked, and only once; the condition variable and lock are not touched.
void FakeClock::sleep_until_woken(std::chrono::milliseconds duration, std::condition_variable&,
                                  std::unique_lock<std::mutex>&, const std::function<bool()>& woken)
{
    if (!woken()) sleep(duration);
}

void FakeClock::advance(std::chrono::milliseconds duration)
{
    // The count is cast to 32 bits, so the tick wraps modulo 2^32 like a hardware millisecond
    // counter.
    tick_.fetch_add(static_cast<std::uint32_t>(duration.count()));
}

std::chrono::system_clock::time_point FakeClock::wall_time()
{
    return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(wall_.load()));
}

void FakeClock::set_wall_time(std::chrono::system_clock::time_point when) { wall_.store(when.time_since_epoch().count()); }
