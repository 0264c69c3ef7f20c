#include "support/virtual_time_pipe.h"

#include <algorithm>

namespace {

// Ticks from `now` to `then` on the wrapping 32-bit count; 0 once `then` has passed.
std::uint32_t ticks_until(std::uint32_t now, std::uint32_t then)
{
    const auto left = static_cast<std::int32_t>(then - now);
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

} // namespace

std::pair<std::shared_ptr<VirtualTimePipe>, std::shared_ptr<VirtualTimePipe>> VirtualTimePipe::make_pair(FakeClock& clock)
{
    auto channel = std::make_shared<Channel>(clock);
    return {std::shared_ptr<VirtualTimePipe>(new VirtualTimePipe(channel, 0)),
            std::shared_ptr<VirtualTimePipe>(new VirtualTimePipe(channel, 1))};
}

bool VirtualTimePipe::write_byte(std::uint8_t byte)
{
    Channel& c = *channel_;
    const std::lock_guard guard(c.lock);
    if (c.closed) return false;
    c.queue[1 - side_].push_back(byte);
    // The other end has a byte now: it counts as busy until it waits again, even before it wakes.
    c.waiting[1 - side_] = false;
    c.changed.notify_all();
    return true;
}

int VirtualTimePipe::read_byte(std::chrono::milliseconds timeout)
{
    Channel& c = *channel_;
    std::unique_lock guard(c.lock);
    const std::uint32_t deadline = c.clock.now() + static_cast<std::uint32_t>(std::max<long long>(timeout.count(), 0));
    const int other = 1 - side_;
    for (;;) {
        auto& queue = c.queue[side_];
        if (!queue.empty()) {
            const std::uint8_t byte = queue.front();
            queue.pop_front();
            return byte;
        }
        if (c.closed || ticks_until(c.clock.now(), deadline) == 0) return -1;
        if (c.waiting[other]) {
            // Both wait: time runs on to the first time-out.
            const std::uint32_t now = c.clock.now();
            const std::uint32_t step = std::min(ticks_until(now, deadline), ticks_until(now, c.deadline[other]));
            c.clock.advance(std::chrono::milliseconds(step));
            c.changed.notify_all();
            if (step > 0) continue;
        }
        c.waiting[side_] = true;
        c.deadline[side_] = deadline;
        c.changed.notify_all();
        // The bound only lets a sleep on the clock be noticed; time itself is virtual.
        c.changed.wait_for(guard, std::chrono::milliseconds(20));
        c.waiting[side_] = false;
    }
}

void VirtualTimePipe::purge_input()
{
    const std::lock_guard guard(channel_->lock);
    channel_->queue[side_].clear();
}

void VirtualTimePipe::close()
{
    const std::lock_guard guard(channel_->lock);
    channel_->closed = true;
    channel_->changed.notify_all();
}
