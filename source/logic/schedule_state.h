// schedule_state.h - the state of a schedule timer at a given local time, as the simulator's
// environment flags tk1..tk4 read it: the switch point nearest to the time, in the timer's mode,
// decides. Engine code, no Qt; any thread (it reads one copy of a record, never the live table).
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "image/schedule_timer.h"

// A local calendar time broken down as the timers count it.
struct ScheduleTime {
    int year = 0;      // year - 1900
    int month = 1;     // 1..12
    int day = 1;       // of the month
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;   // 0 Sunday .. 6 Saturday
};

// The calendar time in the machine's time zone (localtime_r).
ScheduleTime local_schedule_time(std::chrono::system_clock::time_point when);
// A switch point's fields, masked to their widths; its weekday is the point's own.
ScheduleTime switch_point_time(const SwitchPoint& point);

// The time in seconds as the mode counts it: yearly, monthly, weekly and daily sums of its
// fields; for a fixed date the local time converted by mktime (daylight saving by the zone's
// rule), nothing when it cannot be converted; -1 for any other mode.
std::optional<std::int64_t> switch_point_seconds(int mode, const ScheduleTime& fields);

// Points further than this from the time do not count.
inline constexpr std::int64_t schedule_point_reach = 10'000'000;

// 0 or 1: the state of `timer` at `now`. Fewer than two points, mode 5 or no point within
// reach give 0; the nearest point (the first of equally near ones) gives its state when it lies
// before the time and the inverse when it lies at or after it.
int schedule_timer_state_at(const ScheduleTimer& timer, const ScheduleTime& now);
