// schedule_state_test.cpp - the state of a schedule timer at a given time: the pinned daily,
// weekly and fixed-date tables (the last across the change to summer time in Warsaw), the
// points a timer does not count, masked fields and the seconds of each mode.
#include "logic/schedule_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "support/local_time.h"

namespace {

// One switch point as timer_of takes it: the state it switches to, the date and time fields, and
// the weekday.
struct Point { unsigned state; int year, month, day, hour, minute, second, weekday; };

// Fills a ScheduleTimer through the SwitchPoint setters, so the tests go through the same field
// packing as stored points. count is the list size, and slots beyond the list stay zero from t{}.
ScheduleTimer timer_of(int mode, std::initializer_list<Point> points)
{
    ScheduleTimer t{};
    t.mode = static_cast<std::uint8_t>(mode);
    t.count = static_cast<std::uint8_t>(points.size());
    int k = 0;
    for (const Point& p : points) {
        SwitchPoint& sp = t.points[k++];
        sp.set_state(p.state);
        sp.set_year(static_cast<unsigned>(p.year));
        sp.set_month(static_cast<unsigned>(p.month));
        sp.set_day(static_cast<unsigned>(p.day));
        sp.set_hour(static_cast<unsigned>(p.hour));
        sp.set_minute(static_cast<unsigned>(p.minute));
        sp.set_second(static_cast<unsigned>(p.second));
        sp.set_weekday(static_cast<unsigned>(p.weekday));
    }
    return t;
}

// Only the time of day and the weekday vary; the date fields are fixed, so the daily and weekly
// tables see one day.
ScheduleTime at(int hour, int minute, int second, int weekday = 0)
{
    return {126, 3, 4, hour, minute, second, weekday};
}

// The machine's zone for one test.
class ScopedZone {
public:
    // Keeps any previous TZ value, then sets the zone and calls tzset so that local-time
    // conversions use it at once.
    explicit ScopedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts the old TZ back, or removes it when there was none, and calls tzset again so that later
    // tests see the machine's zone.
    ~ScopedZone()
    {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was unset, which lets the destructor tell an unset zone from an empty one.
    std::optional<std::string> old_;
};

struct StateCase { const char* name; ScheduleTime time; int state; };

// Each case is checked under its own trace, so a wrong state names its case without stopping the
// rest.
void expect_states(const ScheduleTimer& timer, const std::vector<StateCase>& cases)
{
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schedule_timer_state_at(timer, c.time), c.state);
    }
}

// Turns a wall-clock time in the current zone into a ScheduleTime, so fixed-date cases follow the
// zone that ScopedZone set.
ScheduleTime local_at(int year, int month, int day, int hour, int minute, int second)
{
    return local_schedule_time(local_time(year, month, day, hour, minute, second));
}

} // namespace

TEST(ScheduleTimerState, DailyTimerFollowsItsNearestPoint)
{
    // The cases bear out the rule: the nearest point decides. A point already passed gives its own
    // state, a point at or ahead of the time gives its inverse, and on a tie the first point wins.
    // So 07:59:59 takes the inverse of 08:00's 1, giving 0, and 08:00:01 takes the 1 of the point
    // just passed.
    const ScheduleTimer daily = timer_of(schedule_daily, {{1, 0, 0, 0, 8, 0, 0, 7}, {0, 0, 0, 0, 16, 0, 0, 7}});
    expect_states(daily, {
        {"00:00:00", at(0, 0, 0), 0},
        {"07:59:59", at(7, 59, 59), 0},
        {"08:00:00: a point at the time gives its inverse", at(8, 0, 0), 0},
        {"08:00:01", at(8, 0, 1), 1},
        {"12:00:00: a tie, the first point wins", at(12, 0, 0), 1},
        {"16:00:00", at(16, 0, 0), 1},
        {"16:00:01", at(16, 0, 1), 0},
        {"20:00:00", at(20, 0, 0), 0},
        {"23:59:59", at(23, 59, 59), 0},
    });
}

TEST(ScheduleTimerState, WeeklyTimerCountsWeekdays)
{
    // The weekday counts in the seconds, so Sunday (0) lies before Monday's point and gets its
    // inverse, 0. Thursday 20:00 is 21 h before Friday 17:00 but days after Monday, so it takes
    // the inverse of Friday's 0.
    const ScheduleTimer weekly = timer_of(schedule_weekly, {{1, 0, 0, 0, 8, 0, 0, 1}, {0, 0, 0, 0, 17, 0, 0, 5}});
    expect_states(weekly, {
        {"Monday 07:00", at(7, 0, 0, 1), 0},
        {"Monday 09:00", at(9, 0, 0, 1), 1},
        {"Wednesday 12:00", at(12, 0, 0, 3), 1},
        {"Thursday 20:00", at(20, 0, 0, 4), 1},
        {"Friday 17:00:00", at(17, 0, 0, 5), 1},
        {"Saturday 12:00", at(12, 0, 0, 6), 0},
        {"Sunday 12:00", at(12, 0, 0, 0), 0},
    });
}

TEST(ScheduleTimerState, TimersWithoutTwoPointsOrSwitchedOffGiveZero)
{
    // A single point is fewer than the two a timer needs, and schedule_off ignores its points;
    // both give 0 at every hour tried.
    const ScheduleTimer one = timer_of(schedule_daily, {{1, 0, 0, 0, 8, 0, 0, 7}});
    ScheduleTimer off = timer_of(schedule_daily, {{1, 0, 0, 0, 8, 0, 0, 7}, {0, 0, 0, 0, 16, 0, 0, 7}});
    off.mode = schedule_off;
    for (const ScheduleTime& time : {at(0, 0, 0), at(9, 0, 0), at(23, 0, 0)}) {
        EXPECT_EQ(schedule_timer_state_at(one, time), 0);
        EXPECT_EQ(schedule_timer_state_at(off, time), 0);
    }
}

TEST(ScheduleTimerState, FixedDatesInUtc)
{
    // In UTC the fixed-date seconds carry no offset. The last case lies more than 10,000,000 s
    // after both points, so no point counts and the state is 0.
    const ScopedZone zone("UTC");
    const ScheduleTimer fixed =
        timer_of(schedule_fixed_date, {{1, 2014, 7, 1, 12, 0, 0, 7}, {0, 2014, 7, 2, 12, 0, 0, 7}});
    expect_states(fixed, {
        {"2014-06-30 12:00", local_at(2014, 6, 30, 12, 0, 0), 0},
        {"2014-07-01 18:00", local_at(2014, 7, 1, 18, 0, 0), 1},
        {"2014-07-03 00:00", local_at(2014, 7, 3, 0, 0, 0), 0},
        {"2014-12-01 00:00: no point within 10,000,000 s", local_at(2014, 12, 1, 0, 0, 0), 0},
    });
}

// 03:00 summer time lies 3600 s after 01:00 winter time and 5400 s before 04:30; counted
// without the zone's rule the second point would be nearer and give 0.
TEST(ScheduleTimerState, FixedDatesFollowTheZonesDaylightSaving)
{
    // Both points switch to 1, so the result shows which one counted as nearer: the earlier one,
    // passed, gives 1, while the later one, ahead, would give its inverse, 0.
    const ScopedZone zone("Europe/Warsaw");
    const ScheduleTimer fixed =
        timer_of(schedule_fixed_date, {{1, 2014, 3, 30, 1, 0, 0, 7}, {1, 2014, 3, 30, 4, 30, 0, 7}});
    EXPECT_EQ(schedule_timer_state_at(fixed, local_at(2014, 3, 30, 3, 0, 0)), 1);
}

TEST(SwitchPointSeconds, FollowTheModeTable)
{
    // Fields are year, month, day, hour, minute, second and weekday. Yearly counts every month as
    // 31 days, monthly drops the month, weekly uses the weekday instead of the day, and daily
    // keeps only the time of day.
    const ScheduleTime t{114, 7, 15, 10, 20, 30, 2};
    EXPECT_EQ(switch_point_seconds(schedule_yearly, t), ((7 * 31 + 15) * 24 + 10) * 3600 + 20 * 60 + 30);
    EXPECT_EQ(switch_point_seconds(schedule_monthly, t), (15 * 24 + 10) * 3600 + 20 * 60 + 30);
    EXPECT_EQ(switch_point_seconds(schedule_weekly, t), (2 * 24 + 10) * 3600 + 20 * 60 + 30);
    EXPECT_EQ(switch_point_seconds(schedule_daily, t), 10 * 3600 + 20 * 60 + 30);
    // Modes outside the table give -1, whether just above it or at the top byte value.
    EXPECT_EQ(switch_point_seconds(6, t), -1);
    EXPECT_EQ(switch_point_seconds(255, t), -1);
    // Fixed-date seconds are counted in the local calendar, hence the zone. The second value needs
    // more than 32 bits, which the result carries.
    const ScopedZone zone("UTC");
    EXPECT_EQ(switch_point_seconds(schedule_fixed_date, t), 1405419630);   // 2014-07-15 10:20:30 UTC
    EXPECT_EQ(switch_point_seconds(schedule_fixed_date, ScheduleTime{255, 12, 31, 23, 59, 59, 0}),
              5869583999);   // 2155-12-31 23:59:59 UTC: past 32 bits
}

TEST(SwitchPointSeconds, PointFieldsAreMasked)
{
    // Each byte holds bits above its field, and switch_point_time must drop them; the trailing
    // comments give the value left in each field. A state byte of 0xFF reads back as 1.
    SwitchPoint p{};
    p.state_byte = 0xFF;
    p.year_byte = 114;
    p.month_byte = 0xF7;    // 7
    p.day_byte = 0xEF;      // 15
    p.hour_byte = 0xCA;     // 10
    p.minute_byte = 0xD4;   // 20
    p.second_byte = 0xDE;   // 30
    p.weekday_byte = 0xFA;  // 2
    const ScheduleTime t = switch_point_time(p);
    EXPECT_EQ(switch_point_seconds(schedule_yearly, t), ((7 * 31 + 15) * 24 + 10) * 3600 + 20 * 60 + 30);
    EXPECT_EQ(t.weekday, 2);
    EXPECT_EQ(p.state(), 1u);
}

// A mode above 5 puts every point and the time at -1: the first point lies at the time.
TEST(ScheduleTimerState, UnknownModeUsesMinusOneForEveryPoint)
{
    // With mode 9 every point and the time count as -1, so all points tie at distance 0. The first
    // point wins and, lying at the time, gives the inverse of its 1.
    ScheduleTimer t = timer_of(schedule_daily, {{1, 0, 0, 0, 8, 0, 0, 7}, {0, 0, 0, 0, 16, 0, 0, 7}});
    t.mode = 9;
    EXPECT_EQ(schedule_timer_state_at(t, at(12, 0, 0)), 0);   // the inverse of the first point's 1
    // The result stays 0, since the first point still decides the tie.
    t.count = 200;                                             // evaluated over 20 points
    EXPECT_EQ(schedule_timer_state_at(t, at(12, 0, 0)), 0);
}
