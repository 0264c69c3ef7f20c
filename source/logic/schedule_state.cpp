// schedule_state.cpp - the nearest-switch-point rule of the schedule timers.
#include "logic/schedule_state.h"

#include <ctime>

// Converts through time_t in the local zone. When localtime_r fails, the default ScheduleTime is
// returned: year 0, 1 January, midnight, Sunday.
ScheduleTime local_schedule_time(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    // tm_mon counts from 0, so 1 is added to match the months 1..12. The year keeps tm's offset
    // from 1900.
    return {local.tm_year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday};
}

ScheduleTime switch_point_time(const SwitchPoint& point)
{
    // The stored year is moved to tm's 1900 base by subtracting schedule_year_base, so that points
    // and the local time reach mktime on the same base.
    return {static_cast<int>(point.year() - schedule_year_base), static_cast<int>(point.month()),
            static_cast<int>(point.day()),  static_cast<int>(point.hour()),
            static_cast<int>(point.minute()), static_cast<int>(point.second()),
            static_cast<int>(point.weekday())};
}

std::optional<std::int64_t> switch_point_seconds(int mode, const ScheduleTime& f)
{
    const std::int64_t hour = f.hour, minute = f.minute, second = f.second;
    switch (mode) {
    // These sums serve as ordering keys, not real durations, because every month counts 31 days.
    // For yearly mode, 1 March 00:00 gives (3*31+1)*24*3600 = 8121600.
    case schedule_yearly: return ((std::int64_t{f.month} * 31 + f.day) * 24 + hour) * 3600 + minute * 60 + second;
    case schedule_monthly: return (std::int64_t{f.day} * 24 + hour) * 3600 + minute * 60 + second;
    case schedule_weekly: return (std::int64_t{f.weekday} * 24 + hour) * 3600 + minute * 60 + second;
    case schedule_daily: return hour * 3600 + minute * 60 + second;
    case schedule_fixed_date: {
        std::tm t{};
        t.tm_year = f.year;
        t.tm_mon = f.month - 1;
        t.tm_mday = f.day;
        t.tm_hour = f.hour;
        t.tm_min = f.minute;
        t.tm_sec = f.second;
        t.tm_isdst = -1;   // the zone's rule decides, for the time and the points alike
        const std::time_t converted = std::mktime(&t);
        if (converted == static_cast<std::time_t>(-1)) return std::nullopt;
        return static_cast<std::int64_t>(converted);
    }
    default: return -1;
    }
}

int schedule_timer_state_at(const ScheduleTimer& timer, const ScheduleTime& now)
{
    const auto points = used_switch_points(timer);
    // This is checked before any conversion: fewer than two used points, or the off mode, give 0.
    if (points.size() < 2 || timer.mode == schedule_off) return 0;   // step 1
    const std::optional<std::int64_t> t = switch_point_seconds(timer.mode, now);   // step 2
    if (!t) return 0;
    const SwitchPoint* winner = nullptr;   // step 3
    std::int64_t winner_offset = 0;
    for (const SwitchPoint& point : points) {
        const std::optional<std::int64_t> s = switch_point_seconds(timer.mode, switch_point_time(point));
        if (!s) continue;
        // offset is the point's time minus now, so a negative offset means the point lies before
        // now.
        const std::int64_t offset = *s - *t;
        const std::int64_t distance = offset < 0 ? -offset : offset;
        if (distance >= schedule_point_reach) continue;
        // The >= keeps the first of equally near points, and the check above drops a point exactly
        // at schedule_point_reach.
        if (winner && distance >= (winner_offset < 0 ? -winner_offset : winner_offset)) continue;
        winner = &point;
        winner_offset = offset;
    }
    if (!winner) return 0;
    const int state = static_cast<int>(winner->state());   // step 4
    // A point before now gives its own state. A point 10 seconds ahead with state 1 gives 0, and
    // so does a point at distance 0.
    return winner_offset < 0 ? state : 1 - state;
}
