/*
 * Appends entries under one mutex and hands out copies, so matching and texts filter a snapshot
 * without holding the lock while they work.
 */
#include "support/event_journal.h"

#include "platform/clock.h"

void EventJournal::add(std::string what)
{
    // The tick is read before the lock is taken, so two threads adding at once may store entries
    // whose ticks are not in list order.
    const std::uint32_t tick = current_clock().tick_ms();
    std::lock_guard l(lock_);
    entries_.push_back({tick, std::move(what)});
}

std::vector<EventJournal::Entry> EventJournal::entries() const
{
    std::lock_guard l(lock_);
    return entries_;
}

std::vector<EventJournal::Entry> EventJournal::matching(std::string_view prefix) const
{
    std::vector<Entry> out;
    for (const Entry& e : entries())
        if (std::string_view(e.what).starts_with(prefix)) out.push_back(e);
    return out;
}

std::vector<std::string> EventJournal::texts() const
{
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.what);
    return out;
}

void EventJournal::clear()
{
    std::lock_guard l(lock_);
    entries_.clear();
}
