// clock.cpp - the system clock (steady, 32-bit millisecond ticks) and the installable override.
#include "platform/clock.h"

#include <atomic>
#include <thread>

namespace {

class SystemClock final : public Clock {
public:
    std::uint32_t tick_ms() override
    {
        const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps only the low 32 bits of the steady clock's millisecond count, so the tick
        // wraps about every 49.7 days and counts from the steady clock's epoch, not from program
        // start.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
    }
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

SystemClock system_clock;
// The installed clock is not owned here; the atomic pointer lets a test install or clear it while
// other threads call current_clock().
std::atomic<Clock*> installed{nullptr};

} // namespace

Clock& current_clock()
{
    Clock* c = installed.load();
    return c ? *c : system_clock;
}

void install_clock(Clock* c) { installed.store(c); }

std::uint32_t ticks_since(std::uint32_t since)
{
    // Unsigned subtraction modulo 2^32 spans the wrap: since 0xFFFFFF00 and now 0x100 give 0x200,
    // that is 512 ms.
    return static_cast<std::uint32_t>(current_clock().tick_ms() - since);
}

void StopRequest::request()
{
    std::lock_guard l(lock_);
    requested_ = true;
    changed_.notify_all();
}

bool StopRequest::requested() const
{
    std::lock_guard l(lock_);
    return requested_;
}

bool wait_for(std::chrono::milliseconds duration, StopRequest& stop)
{
    std::unique_lock l(stop.lock_);
    // The flag is read under the same lock request() holds while notifying, so a request made just
    // before the wait is not missed.
    if (!stop.requested_) current_clock().sleep_until_woken(duration, stop.changed_, l, [&] { return stop.requested_; });
    return stop.requested_;
}
