// timer_builder.h - section TIMR written byte by byte from the record table, not by the page:
// four records of 162 bytes, each mode (byte 0), count (byte 1) and switch points of 8 bytes from
// byte 2, everything else zero. Header-only.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "image/published_timers.h"
#include "image/schedule_timer.h"
#include "image/section_structures.h"

using PointBytes = std::array<std::uint8_t, 8>;

class TimrBuilder {
public:
    static constexpr std::size_t record_size = 162;
    static constexpr std::size_t section_size = 4 * record_size;

    TimrBuilder() { bytes_.fill(0); }

    // Timer n (0-based): its mode, its count byte and its first switch points.
    TimrBuilder& timer(std::size_t n, std::uint8_t mode, std::uint8_t count,
                       std::initializer_list<PointBytes> points = {})
    {
        std::uint8_t* record = bytes_.data() + n * record_size;
        std::memset(record, 0, record_size);
        record[0] = mode;
        record[1] = count;
        std::size_t k = 0;
        for (const PointBytes& p : points) std::memcpy(record + 2 + 8 * k++, p.data(), 8);
        return *this;
    }

    // Every byte of a record, for records that no page could write.
    TimrBuilder& fill_record(std::size_t n, std::uint8_t value)
    {
        std::memset(bytes_.data() + n * record_size, value, record_size);
        return *this;
    }

    const std::array<std::uint8_t, section_size>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> record(std::size_t n) const
    {
        return {bytes_.begin() + static_cast<std::ptrdiff_t>(n * record_size),
                bytes_.begin() + static_cast<std::ptrdiff_t>((n + 1) * record_size)};
    }

    // Copies the section into the global records, as an unpack does.
    void install() const { std::memcpy(schedule_timers, bytes_.data(), section_size); }

private:
    std::array<std::uint8_t, section_size> bytes_;
};

static_assert(TimrBuilder::section_size == sizeof schedule_timers);

inline std::vector<std::uint8_t> timer_record_bytes(std::size_t n)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&schedule_timers[n]);
    return {p, p + TimrBuilder::record_size};
}

// Schedule timer n (0-based) as a daily timer of two switch points, on at on_hour:00:00 and off at
// off_hour:00:00; the records are then published for the simulator.
inline void publish_daily_timer(std::size_t n, int on_hour, int off_hour)
{
    ScheduleTimer& daily = schedule_timers[n];
    daily = ScheduleTimer{};
    daily.mode = schedule_daily;
    daily.count = 2;
    daily.points[0].set_state(1);
    daily.points[0].set_hour(static_cast<unsigned>(on_hour));
    daily.points[1].set_state(0);
    daily.points[1].set_hour(static_cast<unsigned>(off_hour));
    publish_schedule_timers();
}
