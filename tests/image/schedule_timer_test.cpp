// schedule_timer_test.cpp - the TIMR record layout: field readers mask any byte to its width,
// writers store the field alone, the count never reaches past the record; the published copy is
// always one whole set of records.
#include "image/published_timers.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "support/configuration_state.h"
#include "support/timer_builder.h"

TEST(SwitchPoint, ReadersMaskEachFieldToItsWidth)
{
    SwitchPoint p;
    std::memset(&p, 0xFF, sizeof p);
    EXPECT_EQ(std::vector<unsigned>({p.state(), p.year(), p.month(), p.day(), p.hour(), p.minute(), p.second(),
                                     p.weekday()}),
              std::vector<unsigned>({1, 2155, 15, 31, 63, 63, 63, 7}));
    const PointBytes worked = {0x01, 0x72, 0x03, 0x1E, 0x02, 0x1E, 0x00, 0x07};   // 2014-03-30 02:30:00
    std::memcpy(&p, worked.data(), 8);
    EXPECT_EQ(std::vector<unsigned>({p.state(), p.year(), p.month(), p.day(), p.hour(), p.minute(), p.second(),
                                     p.weekday()}),
              std::vector<unsigned>({1, 2014, 3, 30, 2, 30, 0, 7}));
}

TEST(SwitchPoint, WritersStoreTheFieldAlone)
{
    SwitchPoint p{};
    p.set_state(3);
    p.set_year(2040);
    p.set_month(0x1C);
    p.set_day(0x3F);
    p.set_hour(0x7F);
    p.set_minute(59);
    p.set_second(64);
    p.set_weekday(9);
    PointBytes stored;
    std::memcpy(stored.data(), &p, 8);
    EXPECT_EQ(stored, (PointBytes{0x01, 0x8C, 0x0C, 0x1F, 0x3F, 0x3B, 0x00, 0x01}));
    p.set_year(1899);   // modulo 256 below 1900 too
    EXPECT_EQ(p.year_byte, 0xFF);
}

TEST(ScheduleTimer, UsedSwitchPointsStayInsideTheRecord)
{
    ScheduleTimer t{};
    for (const auto& [count, used] : {std::pair{0, 0}, {1, 1}, {20, 20}, {21, 20}, {255, 20}}) {
        SCOPED_TRACE(count);
        t.count = static_cast<std::uint8_t>(count);
        const std::span<const SwitchPoint> points = used_switch_points(t);
        EXPECT_EQ(points.size(), static_cast<std::size_t>(used));
        EXPECT_EQ(static_cast<const void*>(points.data()), static_cast<const void*>(&t.points[0]));
    }
}

// The window thread alternates two configurations while a reader copies: every copy is one of
// them, never a mix.
TEST(PublishedTimers, EveryCopyIsOneWholePublish)
{
    ConfigurationState state;
    TimrBuilder first;
    for (std::size_t n = 0; n < 4; ++n) first.fill_record(n, 0x11);
    TimrBuilder second;
    second.timer(0, schedule_weekly, 2, {{0x01, 0, 0, 0, 0x07, 0, 0, 0x01}, {0x00, 0, 0, 0, 0x10, 0x1E, 0, 0x01}})
        .timer(3, schedule_daily, 20);
    const auto as_bytes = [](const ScheduleTimerSet& set) {
        std::array<std::uint8_t, TimrBuilder::section_size> bytes;
        std::memcpy(bytes.data(), set.data(), bytes.size());
        return bytes;
    };
    first.install();
    publish_schedule_timers();
    EXPECT_EQ(as_bytes(published_schedule_timers()), first.bytes());

    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::atomic<int> copies{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto bytes = as_bytes(published_schedule_timers());
            if (bytes != first.bytes() && bytes != second.bytes()) ++mixed;
            ++copies;
        }
    });
    for (int i = 0; i < 20000 || copies.load() < 100; ++i) {
        (i % 2 ? first : second).install();   // the window thread rewrites the records...
        publish_schedule_timers();             // ...and publishes them whole
    }
    done = true;
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GE(copies.load(), 100);
}
