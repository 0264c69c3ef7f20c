// simulator_run_control.cpp - the run control's flags and its stop-aware waits.
#include "logic/simulator_run_control.h"

#include "platform/clock.h"

// A function-local static: every caller shares one instance, built on the first call, so a test
// that shrinks a wait changes it for every later run as well.
SimulatorTimings& simulator_timings()
{
    static SimulatorTimings timings;
    return timings;
}

void RunControl::begin_run()
{
    const std::lock_guard guard(lock_);
    paused_ = false;
    stop_ = false;
}

void RunControl::pause()
{
    const std::lock_guard guard(lock_);
    paused_ = true;
}

void RunControl::resume()
{
    {
        const std::lock_guard guard(lock_);
        paused_ = false;
    }
    changed_.notify_all();
}

void RunControl::request_stop()
{
    {
        const std::lock_guard guard(lock_);
        stop_ = true;
    }
    changed_.notify_all();
}

void RunControl::set_program_ending(bool ending)
{
    {
        const std::lock_guard guard(lock_);
        ending_ = ending;
    }
    changed_.notify_all();
}

bool RunControl::paused() const
{
    const std::lock_guard guard(lock_);
    return paused_;
}

bool RunControl::program_ending() const
{
    const std::lock_guard guard(lock_);
    return ending_;
}

bool RunControl::stop_asked() const
{
    const std::lock_guard guard(lock_);
    return stop_ || ending_;
}

bool RunControl::holding() const
{
    const std::lock_guard guard(lock_);
    return holding_ > 0;
}

bool RunControl::keep_running()
{
    // holding_ is raised only for the time spent waiting, so holding() reports a run held in a
    // pause; the predicate is rechecked under the lock, so a spurious wake cannot end the wait,
    // and a resume that comes with a stop still returns false.
    std::unique_lock guard(lock_);
    ++holding_;
    changed_.wait(guard, [this] { return !paused_ || stop_ || ending_; });
    --holding_;
    return !(stop_ || ending_);
}

bool RunControl::sleep(std::chrono::milliseconds duration)
{
    std::unique_lock guard(lock_);
    const auto stopping = [this] { return stop_ || ending_; };
    // A zero or negative duration, or a stop already asked, skips the clock entirely; the stop is
    // read again after waking, so a stop that arrives during the sleep turns the result false.
    if (duration.count() > 0 && !stopping())
        current_clock().sleep_until_woken(duration, changed_, guard, stopping);
    return !stopping();
}
