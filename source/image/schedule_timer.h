// schedule_timer.h - the layout of section TIMR: four schedule timers of 162 bytes, each a mode,
// a count and twenty switch points of 8 bytes whose fields sit at the low end of their bytes.
// The readers mask each field to its width, so any byte from a file or the panel reads in range;
// the writers store the field alone, the bits above it zero. Included by section_structures.h.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t schedule_timer_count = 4;
inline constexpr std::size_t switch_point_capacity = 20;
inline constexpr unsigned schedule_year_base = 1900;
inline constexpr unsigned weekday_none = 7;        // the weekday of a point that has none

// The mode byte; the values are the items of the page's mode group. A loaded byte may hold any
// other value, which is kept as it stands.
enum ScheduleMode : std::uint8_t {
    schedule_yearly = 0, schedule_monthly = 1, schedule_weekly = 2, schedule_daily = 3,
    schedule_fixed_date = 4, schedule_off = 5,
};
inline constexpr int schedule_mode_count = 6;

#pragma pack(push, 1)

struct SwitchPoint {
    std::uint8_t state_byte;      // bit 0: the state after this point, 1 on
    std::uint8_t year_byte;       // year - 1900, modulo 256
    std::uint8_t month_byte;      // bits 0-3
    std::uint8_t day_byte;        // bits 0-4, day of the month
    std::uint8_t hour_byte;       // bits 0-5
    std::uint8_t minute_byte;     // bits 0-5
    std::uint8_t second_byte;     // bits 0-5
    std::uint8_t weekday_byte;    // bits 0-2: 0 Sunday .. 6 Saturday, 7 none

    unsigned state() const { return state_byte & 0x01u; }
    unsigned year() const { return schedule_year_base + year_byte; }   // 1900 .. 2155
    unsigned month() const { return month_byte & 0x0Fu; }
    unsigned day() const { return day_byte & 0x1Fu; }
    unsigned hour() const { return hour_byte & 0x3Fu; }
    unsigned minute() const { return minute_byte & 0x3Fu; }
    unsigned second() const { return second_byte & 0x3Fu; }
    unsigned weekday() const { return weekday_byte & 0x07u; }

    void set_state(unsigned v) { state_byte = static_cast<std::uint8_t>(v & 0x01u); }
    // Any year: unsigned wrap-around makes (year - 1900) modulo 256 also below 1900.
    void set_year(unsigned year) { year_byte = static_cast<std::uint8_t>((year - schedule_year_base) & 0xFFu); }
    void set_month(unsigned v) { month_byte = static_cast<std::uint8_t>(v & 0x0Fu); }
    void set_day(unsigned v) { day_byte = static_cast<std::uint8_t>(v & 0x1Fu); }
    void set_hour(unsigned v) { hour_byte = static_cast<std::uint8_t>(v & 0x3Fu); }
    void set_minute(unsigned v) { minute_byte = static_cast<std::uint8_t>(v & 0x3Fu); }
    void set_second(unsigned v) { second_byte = static_cast<std::uint8_t>(v & 0x3Fu); }
    void set_weekday(unsigned v) { weekday_byte = static_cast<std::uint8_t>(v & 0x07u); }
};

struct ScheduleTimer {
    std::uint8_t mode;                          // a ScheduleMode, or a value kept as loaded
    std::uint8_t count;                         // switch points: 1 to 20 from the page
    SwitchPoint points[switch_point_capacity];  // only the first `count` are meaningful
};

#pragma pack(pop)

static_assert(sizeof(SwitchPoint) == 8 && offsetof(SwitchPoint, year_byte) == 1
              && offsetof(SwitchPoint, hour_byte) == 4 && offsetof(SwitchPoint, weekday_byte) == 7);
static_assert(sizeof(ScheduleTimer) == 162 && offsetof(ScheduleTimer, mode) == 0
              && offsetof(ScheduleTimer, count) == 1 && offsetof(ScheduleTimer, points) == 2
              && offsetof(ScheduleTimer, points[1]) == 2 + 8 && offsetof(ScheduleTimer, points[19]) == 2 + 8 * 19);

// The meaningful switch points: the first `count`, never past the record whatever the count byte.
inline std::span<const SwitchPoint> used_switch_points(const ScheduleTimer& timer)
{
    return {timer.points, std::min<std::size_t>(timer.count, switch_point_capacity)};
}
