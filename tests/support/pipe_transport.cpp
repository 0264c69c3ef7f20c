/*
 * Implements both ends of the in-memory pipe over one shared Channel. A write appends to the other
 * end's queue and wakes waiting readers; a read waits on the same condition variable until its own
 * queue has a byte or the shared closed flag is set, which either end's close sets for both.
 */
#include "support/pipe_transport.h"

std::pair<std::shared_ptr<PipeTransport>, std::shared_ptr<PipeTransport>> PipeTransport::make_pair()
{
    auto channel = std::make_shared<Channel>();
    return {std::shared_ptr<PipeTransport>(new PipeTransport(channel, 0)),
            std::shared_ptr<PipeTransport>(new PipeTransport(channel, 1))};
}

PipeTransport::~PipeTransport() { close(); }

bool PipeTransport::write_byte(std::uint8_t byte)
{
    {
        std::lock_guard l(channel_->lock);
        if (channel_->closed) return false;
        // side_ is 0 or 1, so 1 - side_ picks the peer's queue.
        channel_->queue[1 - side_].push_back(byte);
    }
    channel_->arrived.notify_all();
    return true;
}

int PipeTransport::read_byte(std::chrono::milliseconds timeout)
{
    std::unique_lock l(channel_->lock);
    std::deque<std::uint8_t>& mine = channel_->queue[side_];
    channel_->arrived.wait_for(l, timeout, [&] { return !mine.empty() || channel_->closed; });
    // On close the wait ends at once, but bytes already queued are still handed out before -1.
    if (mine.empty()) return -1;
    const std::uint8_t byte = mine.front();
    mine.pop_front();
    return byte;
}

void PipeTransport::purge_input()
{
    std::lock_guard l(channel_->lock);
    channel_->queue[side_].clear();
}

void PipeTransport::close()
{
    {
        std::lock_guard l(channel_->lock);
        channel_->closed = true;
    }
    channel_->arrived.notify_all();
}
