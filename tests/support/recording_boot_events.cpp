/*
 * Records each boot report under one mutex and wakes every waiter through a condition variable, so
 * a test thread can block in wait_for_end until the engine's thread reports; readers get copies
 * taken under the lock.
 */
#include "support/recording_boot_events.h"

#include <algorithm>

void RecordingBootEvents::on_boot_response(const BootReply& reply)
{
    std::lock_guard lock(lock_);
    responses_.push_back(reply);
    changed_.notify_all();
}

void RecordingBootEvents::on_boot_no_response(std::uint8_t code)
{
    std::lock_guard lock(lock_);
    no_responses_.push_back(code);
    changed_.notify_all();
}

std::vector<BootReply> RecordingBootEvents::responses() const
{
    std::lock_guard lock(lock_);
    return responses_;
}

std::vector<std::uint8_t> RecordingBootEvents::no_responses() const
{
    std::lock_guard lock(lock_);
    return no_responses_;
}

std::vector<std::uint8_t> RecordingBootEvents::response_codes() const
{
    std::lock_guard lock(lock_);
    std::vector<std::uint8_t> codes;
    for (const BootReply& reply : responses_)
        codes.push_back(reply.code);
    return codes;
}

bool RecordingBootEvents::wait_for_end(std::uint8_t response_code, std::chrono::milliseconds deadline)
{
    std::unique_lock lock(lock_);
    // The predicate is checked under the lock before any wait, so a report recorded earlier
    // returns true at once; it is rechecked on each wake, and any no-response ends the wait
    // whatever code was asked.
    return changed_.wait_for(lock, deadline, [&] {
        return !no_responses_.empty() ||
               std::any_of(responses_.begin(), responses_.end(),
                           [&](const BootReply& r) { return r.code == response_code; });
    });
}

void RecordingBootEvents::clear()
{
    std::lock_guard lock(lock_);
    responses_.clear();
    no_responses_.clear();
}
