#include "support/virtual_time_pipe.h"

#include <algorithm>

namespace {

// Ticks from `now` to `then` on the wrapping 32-bit count; 0 once `then` has passed.
std::uint32_t ticks_until(std::uint32_t now, std::uint32_t then)
{
    const auto left = static_cast<std::int32_t>(then - now);
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

// The bound only lets a clock moved from outside the pipe be noticed; every change of the
// channel itself is notified.
constexpr std::chrono::milliseconds recheck_interval{20};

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
    End& peer = c.ends[1 - side_];
    if (peer.dropping) return true;   // written in the same instant as the peer's purge
    peer.queue.push_back(byte);
    ++peer.written;
    // A reading peer has a byte now: it counts as busy until it waits again, even before it wakes.
    if (peer.wait == Wait::read) peer.wait = Wait::none;
    c.changed.notify_all();
    return true;
}

int VirtualTimePipe::read_byte(std::chrono::milliseconds timeout)
{
    Channel& c = *channel_;
    std::unique_lock guard(c.lock);
    const std::uint32_t deadline = c.clock.now() + static_cast<std::uint32_t>(std::max<long long>(timeout.count(), 0));
    if (!wait_on_channel(guard, Wait::read, deadline)) return -1;
    End& me = c.ends[side_];
    const std::uint64_t number = me.taken++;
    const std::uint8_t byte = me.queue.front();
    me.queue.pop_front();
    // A byte the peer sent behind its purge: what this end writes now answers it.
    End& peer = c.ends[1 - side_];
    if (peer.dropping && number >= peer.purged_at) peer.dropping = false;
    return byte;
}

void VirtualTimePipe::pause(std::chrono::milliseconds duration)
{
    Channel& c = *channel_;
    std::unique_lock guard(c.lock);
    const std::uint32_t deadline = c.clock.now() + static_cast<std::uint32_t>(std::max<long long>(duration.count(), 0));
    wait_on_channel(guard, Wait::pause, deadline);
}

bool VirtualTimePipe::wait_on_channel(std::unique_lock<std::mutex>& guard, Wait kind, std::uint32_t deadline)
{
    Channel& c = *channel_;
    End& me = c.ends[side_];
    for (;;) {
        // Before the queue: a byte written after the jump that ended this wait came too late.
        if (me.expired) {
            me.expired = false;
            return false;
        }
        if (kind == Wait::read && !me.queue.empty()) {
            me.wait = Wait::none;
            return true;
        }
        if (c.closed) {
            me.wait = Wait::none;
            if (kind == Wait::pause) c.clock.advance(std::chrono::milliseconds(ticks_until(c.clock.now(), deadline)));
            return false;
        }
        if (me.wait == Wait::none) start_waiting(kind, deadline);
        jump_if_both_wait();
        if (!me.expired) c.changed.wait_for(guard, recheck_interval);
    }
}

void VirtualTimePipe::start_waiting(Wait kind, std::uint32_t deadline)
{
    Channel& c = *channel_;
    End& me = c.ends[side_];
    me.wait = kind;
    me.deadline = deadline;
    c.ends[1 - side_].dropping = false;   // the instant of the peer's purge is over for this end
    c.changed.notify_all();
}

// Both ends wait: time runs on to the first deadline, and every wait that ends there is over.
void VirtualTimePipe::jump_if_both_wait()
{
    Channel& c = *channel_;
    if (c.ends[0].wait == Wait::none || c.ends[1].wait == Wait::none) return;
    const std::uint32_t now = c.clock.now();
    const std::uint32_t step = std::min(ticks_until(now, c.ends[0].deadline), ticks_until(now, c.ends[1].deadline));
    c.clock.advance(std::chrono::milliseconds(step));
    for (End& end : c.ends)
        if (ticks_until(now + step, end.deadline) == 0) {
            end.wait = Wait::none;
            end.expired = true;
        }
    c.changed.notify_all();
}

void VirtualTimePipe::purge_input()
{
    Channel& c = *channel_;
    const std::lock_guard guard(c.lock);
    End& me = c.ends[side_];
    me.taken += me.queue.size();
    me.queue.clear();
    const End& peer = c.ends[1 - side_];
    if (peer.wait == Wait::none) {   // the peer is busy in this same instant
        me.dropping = true;
        me.purged_at = peer.written;
    }
}

void VirtualTimePipe::close()
{
    const std::lock_guard guard(channel_->lock);
    channel_->closed = true;
    channel_->changed.notify_all();
}
