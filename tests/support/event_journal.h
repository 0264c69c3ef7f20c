// event_journal.h - one time-stamped list of what the fakes saw, in the order it happened, so a
// test can check the order and the virtual time between a link call and a window change.
// Stamps come from current_clock(). Thread-safe.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class EventJournal {
public:
    struct Entry { std::uint32_t tick; std::string what; };

    void add(std::string what);
    std::vector<Entry> entries() const;
    // The entries whose text starts with the prefix, in order.
    std::vector<Entry> matching(std::string_view prefix) const;
    // Texts only, in order.
    std::vector<std::string> texts() const;
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};
