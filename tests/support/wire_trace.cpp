/*
 * Every call takes the one mutex. record drops bytes while the trace is off, and start clears both
 * the events and the per-direction counts.
 */
#include "support/wire_trace.h"

#include <algorithm>

void WireTrace::start()
{
    std::lock_guard l(lock_);
    events_.clear();
    counts_[0] = counts_[1] = 0;
    on_ = true;
}

void WireTrace::stop()
{
    std::lock_guard l(lock_);
    on_ = false;
}

void WireTrace::record(LineDirection direction, std::uint8_t byte, std::chrono::steady_clock::time_point at)
{
    std::lock_guard l(lock_);
    if (!on_) return;
    events_.push_back({at, direction, byte});
    ++counts_[static_cast<int>(direction)];
}

std::vector<WireEvent> WireTrace::events() const
{
    std::vector<WireEvent> out;
    {
        std::lock_guard l(lock_);
        out = events_;
    }
    // Sorted on the copy, outside the lock; the stable sort keeps bytes with equal times in
    // recording order.
    std::stable_sort(out.begin(), out.end(), [](const WireEvent& a, const WireEvent& b) { return a.at < b.at; });
    return out;
}

std::size_t WireTrace::count(LineDirection direction) const
{
    std::lock_guard l(lock_);
    return counts_[static_cast<int>(direction)];
}
