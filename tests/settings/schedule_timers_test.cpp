// schedule_timers_test.cpp - the schedule-timer rules without windows: stored bytes of the cells a
// page reads, the cells a record shows, damaged records, the time parser, the cell queries of each
// mode and the button steps.
#include "settings/schedule_timers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/configuration_state.h"
#include "support/recording_reporter.h"
#include "support/timer_builder.h"

namespace {

// off and on are item indexes in timer_state_list ("0 OFF", "1 ON"); monday is index 1 of
// weekday_list, which starts with Sunday.
constexpr int off = 0, on = 1, monday = 1;

class ScheduleTimers : public ::testing::Test {
protected:
    // The state and weekday lists are rebuilt before each test, because index_in and the editor
    // checks compare against them.
    ScheduleTimers() { build_timer_lists(); }

    ConfigurationState state_;
    // Collects the status lines that reads emit, so tests can assert which rows were reported.
    RecordingReporter reporter_;
};

// Builds a whole expected record: the head bytes (mode, then count), each 8-byte point in turn,
// then zeros up to TimrBuilder::record_size; record_of({0x03, 0x01}, {}) is 03 01 followed only by
// zeros.
std::vector<std::uint8_t> record_of(std::initializer_list<std::uint8_t> head, const std::vector<PointBytes>& points)
{
    std::vector<std::uint8_t> bytes(head);
    for (const PointBytes& p : points) bytes.insert(bytes.end(), p.begin(), p.end());
    bytes.resize(TimrBuilder::record_size, 0);
    return bytes;
}

// `first`, then copies of `rest` up to `total` points.
std::vector<PointBytes> points_then(std::vector<PointBytes> first, std::size_t total, const PointBytes& rest)
{
    // resize pads with copies of rest, or cuts first down when it already holds more than total
    // points.
    first.resize(total, rest);
    return first;
}

std::optional<int> index_in(const std::vector<std::string>& list, const std::optional<std::string>& cell)
{
    if (!cell) return std::nullopt;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == *cell) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::uint32_t> number_in(const std::optional<std::string>& cell)
{
    // An unwritten or empty cell gives nullopt; otherwise the shown digits become the number, so
    // "2014" reads as 2014.
    if (!cell || cell->empty()) return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(*cell));
}

// What the page reads back from the cells a show wrote; a cell the show left alone is empty.
std::vector<TimerRowCells> cells_of(const TimerView& view)
{
    std::vector<TimerRowCells> rows;
    for (const TimerRowTexts& t : view.rows)
        rows.push_back({index_in(timer_state_list, t[timer_state_column]), number_in(t[timer_year_column]),
                        number_in(t[timer_month_column]), number_in(t[timer_day_column]),
                        t[timer_time_column].value_or(""), index_in(weekday_list, t[timer_weekday_column])});
    return rows;
}

std::vector<std::string> column_texts(const TimerView& view, int column)
{
    std::vector<std::string> texts;
    // Unwritten cells come out as "<unwritten>", so a test can tell them from a cell written as
    // empty text.
    for (const TimerRowTexts& row : view.rows) texts.push_back(row[column].value_or("<unwritten>"));
    return texts;
}

} // namespace

// Rows the user entered, stored as the record table says (first cases: the worked examples).
TEST_F(ScheduleTimers, StoresTheCellsOfEachMode)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<TimerRowCells> rows;
        std::vector<std::uint8_t> stored;
    };
    // The head bytes give the mode numbers: yearly 0, monthly 1, weekly 2, daily 3, fixed date 4,
    // off 5. Each point stores state, year, month, day, hour, minute, second and weekday; a mode
    // without weekdays stores 7, and the year is year minus 1900, so 2014 is 0x72 and 2040 is
    // 0x8C; 16:30:00 is 0x10, 0x1E. A single row, or mode off, stores the row count but no point.
    const Case cases[] = {
        {"weekly: 1 ON Monday 07:00:00, 0 OFF Monday 16:30:00", schedule_weekly,
         {{.state = on, .time = "07:00:00", .weekday = monday}, {.state = off, .time = "16:30:00", .weekday = monday}},
         record_of({0x02, 0x02}, {{0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x01},
                                  {0x00, 0x00, 0x00, 0x00, 0x10, 0x1E, 0x00, 0x01}})},
        {"yearly: month 12, day 24, 18:00:00, no weekday", schedule_yearly,
         {{.state = off, .month = 12, .day = 24, .time = "18:00:00"}, {.state = on, .month = 1, .day = 1, .time = "0:00"}},
         record_of({0x00, 0x02}, {{0x00, 0x00, 0x0C, 0x18, 0x12, 0x00, 0x00, 0x07},
                                  {0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x07}})},
        {"fixed date: 1 ON 2014-03-30 02:30:00 (2014 is byte 0x72)", schedule_fixed_date,
         {{.state = on, .year = 2014, .month = 3, .day = 30, .time = "02:30:00"},
          {.state = off, .year = 2040, .month = 12, .day = 31, .time = "23:59:59"}},
         record_of({0x04, 0x02}, {{0x01, 0x72, 0x03, 0x1E, 0x02, 0x1E, 0x00, 0x07},
                                  {0x00, 0x8C, 0x0C, 0x1F, 0x17, 0x3B, 0x3B, 0x07}})},
        {"daily: 1 ON 08:00:00, 0 OFF 16:00:00", schedule_daily,
         {{.state = on, .time = "08:00:00"}, {.state = off, .time = "16:00:00"}},
         record_of({0x03, 0x02}, {{0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x07},
                                  {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x07}})},
        {"monthly: 1 ON day 15 12:30:45", schedule_monthly,
         {{.state = on, .day = 15, .time = "12:30:45"}, {.state = off, .day = 16, .time = "12:30:45"}},
         record_of({0x01, 0x02}, {{0x01, 0x00, 0x00, 0x0F, 0x0C, 0x1E, 0x2D, 0x07},
                                  {0x00, 0x00, 0x00, 0x10, 0x0C, 0x1E, 0x2D, 0x07}})},
        {"a single row stores no switch point", schedule_daily, {{.state = on, .time = "08:00:00"}},
         record_of({0x03, 0x01}, {})},
        {"off with three rows stores no switch point", schedule_off,
         {{.state = on, .time = "08:00:00"}, {.state = off}, {.state = on}}, record_of({0x05, 0x03}, {})},
        {"a new configuration: off, one row 1 ON", schedule_off, {{.state = on}}, record_of({0x05, 0x01}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filling the record with 0xA5 first proves the read rewrites every byte, since the
        // expected record is zero past its points.
        std::memset(&schedule_timers[1], 0xA5, sizeof schedule_timers[1]);   // cleared before it is filled
        // An empty result means no row had an unusable time; the check after the loop confirms
        // nothing was reported either.
        EXPECT_TRUE(read_schedule_timer(1, c.mode, c.rows).empty());
        EXPECT_EQ(timer_record_bytes(1), c.stored);
    }
    EXPECT_TRUE(reporter_.statuses().empty());
}

TEST_F(ScheduleTimers, ReadsCellsThatHoldNoItemOrAnOddNumber)
{
    struct Case {
        const char* name;
        // A single row stores no point, so each case is read as the first of two rows to see its
        // bytes.
        TimerRowCells row;   // read as row 1 of two; row 2 is 1 ON 00:00:00
        PointBytes stored;
    };
    // Worked values: year 1899 gives -1, stored 0xFF; year 0 gives -1900, which is 148 (0x94)
    // modulo 256; month 29 keeps its low four bits (13, 0x0D) and day 40 its low five bits (8);
    // each time field takes values up to 63.
    const Case cases[] = {
        {"state without an item counts as on, weekday without one as none", {.time = "07:00:00"},
         {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x07}},
        {"weekday set", {.state = off, .time = "07:00:00", .weekday = 6}, {0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x06}},
        {"year 1999 is byte 99", {.state = off, .year = 1999, .time = "1:2:3"}, {0x00, 0x63, 0x00, 0x00, 0x01, 0x02, 0x03, 0x07}},
        {"year below 1900 wraps modulo 256", {.state = off, .year = 1899, .time = "0:00"}, {0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}},
        {"year 0 (a clamped negative) wraps too", {.state = off, .year = 0, .time = "0:00"}, {0x00, 0x94, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}},
        {"month and day go through their masks", {.state = off, .month = 29, .day = 40, .time = "0:00"},
         {0x00, 0x00, 0x0D, 0x08, 0x00, 0x00, 0x00, 0x07}},
        {"time up to 63 in each field", {.state = on, .time = "63:05:07"}, {0x01, 0x00, 0x00, 0x00, 0x3F, 0x05, 0x07, 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimerRowCells rows[] = {c.row, {.state = on, .time = "00:00:00"}};
        EXPECT_TRUE(read_schedule_timer(0, schedule_fixed_date, rows).empty());
        EXPECT_EQ(timer_record_bytes(0), record_of({0x04, 0x02}, {c.stored, {0x01, 0, 0, 0, 0, 0, 0, 0x07}}));
    }
}

TEST_F(ScheduleTimers, ParsesTimeTexts)
{
    struct Case { const char* text; std::optional<TimerTime> time; };
    // Hours and seconds above 63 fail while minute 60 passes; each field has one or two digits,
    // seconds may be left out, blanks are trimmed only around the whole text, and a sign, an empty
    // field, a fourth field or a letter separator fails.
    const Case cases[] = {
        {"07:00:00", TimerTime{7, 0, 0}}, {"7:00:00", TimerTime{7, 0, 0}},   {"07:00", TimerTime{7, 0, 0}},
        {" 16:30:05\t", TimerTime{16, 30, 5}}, {"63:05:07", TimerTime{63, 5, 7}}, {"9:5", TimerTime{9, 5, 0}},
        {"", std::nullopt},       {"   ", std::nullopt},    {"ab", std::nullopt},     {"7", std::nullopt},
        {"64:00:00", std::nullopt}, {"07:60:00", TimerTime{7, 60, 0}}, {"07:00:64", std::nullopt},
        {"123:00", std::nullopt}, {"07:00:00:00", std::nullopt}, {"07::00", std::nullopt}, {"07:00:", std::nullopt},
        {"-1:00", std::nullopt},  {"07 :00", std::nullopt}, {"7h00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::optional<TimerTime> parsed = parse_timer_time(c.text);
        ASSERT_EQ(parsed.has_value(), c.time.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->hour, c.time->hour);
        EXPECT_EQ(parsed->minute, c.time->minute);
        EXPECT_EQ(parsed->second, c.time->second);
    }
    // Each field is printed zero-padded to at least two digits.
    EXPECT_EQ(timer_time_text(7, 0, 0), "07:00:00");
    EXPECT_EQ(timer_time_text(63, 59, 5), "63:59:05");
}

// A time cell that was never entered stores 00:00:00 for its point and the points after it still
// stand: the stored record equals what the page shows.
TEST_F(ScheduleTimers, UnparsableTimeResetsItsPointAndReadsOn)
{
    const TimerRowCells rows[] = {
        {.state = on, .time = "08:00:00"},
        {.state = on, .time = "", .weekday = 3},
        {.state = off, .time = "ab"},
        {.state = off, .time = "16:00:00"},
    };
    // The result lists the rows, counted from 1, whose time did not parse; those points keep their
    // state and weekday item (0x03 is stored even in daily mode) with 00:00:00, and the rows after
    // them are still stored.
    EXPECT_EQ(read_schedule_timer(2, schedule_daily, rows), (std::vector<int>{2, 3}));
    EXPECT_EQ(timer_record_bytes(2), record_of({0x03, 0x04}, {{0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x07},
                                                              {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03},
                                                              {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07},
                                                              {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x07}}));
    // One status per bad row, naming the timer as its index plus one (timer 3 for index 2) and the
    // row.
    EXPECT_EQ(reporter_.statuses(), (std::vector<std::string>{
                                        "Timer 3, wiersz 2: czas nie był poprawny, zapisano 00:00:00",
                                        "Timer 3, wiersz 3: czas nie był poprawny, zapisano 00:00:00"}));
}

TEST_F(ScheduleTimers, RecordStaysAsLoadedWhileNoModeIsChosen)
{
    TimrBuilder timr;
    // Mode 6 lies past the known modes 0 to 5, and its points hold arbitrary bytes.
    timr.timer(1, 6, 3, {{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01}});
    timr.install();
    const TimerView view = schedule_timer_view(schedule_timers[1]);
    EXPECT_FALSE(view.mode_item.has_value());
    EXPECT_EQ(column_texts(view, timer_state_column), (std::vector<std::string>{"?????", "?????", "?????"}));
    EXPECT_EQ(column_texts(view, timer_time_column), (std::vector<std::string>(3, "<unwritten>")));
    EXPECT_TRUE(read_schedule_timer(1, std::nullopt, cells_of(view)).empty());
    EXPECT_EQ(timer_record_bytes(1), timr.record(1));

    // Once a mode is chosen the timer is read from the page.
    const TimerRowCells one_row[] = {{.state = on}};
    // Once a mode is chosen the loaded bytes give way: one daily row stores just the head 03 01.
    read_schedule_timer(1, schedule_daily, one_row);
    EXPECT_EQ(timer_record_bytes(1), record_of({0x03, 0x01}, {}));
}

TEST_F(ScheduleTimers, ShowsEachModesFields)
{
    // Weekday byte 2 indexes weekday_list, so it shows "Wtorek"; year byte 0x72 shows 2014.
    const PointBytes point = {0x01, 0x72, 0x03, 0x1E, 0x02, 0x1E, 0x00, 0x02};   // 2014-03-30 02:30:00, Tuesday
    struct Case { const char* name; std::uint8_t mode; std::vector<std::string> texts; };
    const Case cases[] = {
        {"yearly", schedule_yearly, {"1", "1 ON", "", "3", "30", "02:30:00", ""}},
        {"monthly", schedule_monthly, {"1", "1 ON", "", "", "30", "02:30:00", ""}},
        {"weekly", schedule_weekly, {"1", "1 ON", "", "", "", "02:30:00", "Wtorek"}},
        {"daily", schedule_daily, {"1", "1 ON", "", "", "", "02:30:00", ""}},
        {"fixed date", schedule_fixed_date, {"1", "1 ON", "2014", "3", "30", "02:30:00", ""}},
        {"off writes the state alone", schedule_off,
         {"1", "1 ON", "<unwritten>", "<unwritten>", "<unwritten>", "<unwritten>", "<unwritten>"}},
        {"mode 6", 6, {"1", "?????", "<unwritten>", "<unwritten>", "<unwritten>", "<unwritten>", "<unwritten>"}},
        {"mode 255", 255, {"1", "?????", "<unwritten>", "<unwritten>", "<unwritten>", "<unwritten>", "<unwritten>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimrBuilder().timer(0, c.mode, 2, {point, point}).install();
        const TimerView view = schedule_timer_view(schedule_timers[0]);
        ASSERT_EQ(view.rows.size(), 2u);
        std::vector<std::string> texts;
        for (const auto& cell : view.rows[0]) texts.push_back(cell.value_or("<unwritten>"));
        EXPECT_EQ(texts, c.texts);
        // mode_item is set only for modes 0 to schedule_off.
        EXPECT_EQ(view.mode_item, c.mode <= schedule_off ? std::optional<int>(c.mode) : std::nullopt);
    }
}

// Damaged records from a file or the panel: bounded rows, the values shown as they are, and a
// show followed by a read keeps what the mode shows.
TEST_F(ScheduleTimers, DamagedRecordsShowBoundedAndReadBack)
{
    struct Case {
        const char* name;
        std::uint8_t mode, count;
        std::vector<PointBytes> points;
        std::size_t rows;
        int column;
        std::string first_text;
        std::vector<std::uint8_t> read_back;
    };
    const PointBytes odd = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const PointBytes late = {0x01, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x07};
    const PointBytes zero_off = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07};   // a zero point, read back
    // A count below 1 shows one row and a count above 20 shows twenty; the read-back count follows
    // the shown rows (0x14 for twenty), and zero points read back as zero_off. With every bit set
    // each field keeps its mask, state 0x01, month 0x0F, day 0x1F, time 0x3F, weekday 0x07, and
    // year 0xFF shows 1900 + 255 = 2155. Fields the mode does not show come back 0, the weekday 7.
    const Case cases[] = {
        {"count 0 shows one row", schedule_daily, 0, {late}, 1, timer_time_column, "63:00:00", record_of({0x03, 0x01}, {})},
        {"count 1", schedule_daily, 1, {late}, 1, timer_time_column, "63:00:00", record_of({0x03, 0x01}, {})},
        {"count 21 shows twenty rows", schedule_daily, 21, {late, late}, 20, timer_time_column, "63:00:00",
         record_of({0x03, 0x14}, points_then({late, late}, 20, zero_off))},
        {"count 255", schedule_daily, 255, {late}, 20, timer_time_column, "63:00:00", record_of({0x03, 0x14}, points_then({late}, 20, zero_off))},
        {"weekly with weekday 7: an empty cell, read back as 7", schedule_weekly, 2,
         {{0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x07}}, 2, timer_weekday_column, "",
         record_of({0x02, 0x02}, {{0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x07}})},
        {"every bit set: masked fields, upper bits dropped", schedule_fixed_date, 2, {odd}, 2, timer_year_column, "2155",
         record_of({0x04, 0x02}, {{0x01, 0xFF, 0x0F, 0x1F, 0x3F, 0x3F, 0x3F, 0x07}, zero_off})},
        {"month 0 and day 0", schedule_yearly, 2, {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}}, 2, timer_month_column,
         "0", record_of({0x00, 0x02}, {zero_off, zero_off})},
        {"fields the mode does not show come back 0", schedule_daily, 2, {{0x00, 0x72, 0x03, 0x1E, 0x05, 0x06, 0x07, 0x03}},
         2, timer_year_column, "", record_of({0x03, 0x02}, {{0x00, 0x00, 0x00, 0x00, 0x05, 0x06, 0x07, 0x07}, zero_off})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimrBuilder timr;
        timr.timer(3, c.mode, c.count);
        timr.install();
        // The damaged bytes are copied in after install so they are exactly what the view reads.
        for (std::size_t k = 0; k < c.points.size(); ++k) std::memcpy(&schedule_timers[3].points[k], c.points[k].data(), 8);
        const TimerView view = schedule_timer_view(schedule_timers[3]);
        ASSERT_EQ(view.rows.size(), c.rows);
        EXPECT_EQ(view.rows[0][c.column], c.first_text);
        // The number column counts rows from 1, so the last row shows the row count.
        EXPECT_EQ(view.rows.back()[timer_number_column], std::to_string(c.rows));
        std::vector<TimerRowCells> cells = cells_of(view);
        // Passing view.mode_item makes the read use the mode the show recognised, as the page
        // does.
        read_schedule_timer(3, view.mode_item, cells);
        EXPECT_EQ(timer_record_bytes(3), c.read_back);
    }
}

// Timers as the page writes them travel through show and read unchanged.
TEST_F(ScheduleTimers, PageWrittenTimersRoundTrip)
{
    TimrBuilder first;
    first.timer(0, schedule_yearly, 3, {{0x01, 0, 0x0C, 0x18, 0x12, 0, 0, 0x07}, {0x00, 0, 0x01, 0x01, 0, 0, 0, 0x07},
                                        {0x01, 0, 0x06, 0x0F, 0x0C, 0x1E, 0x2D, 0x07}})
        .timer(1, schedule_monthly, 2, {{0x01, 0, 0, 0x0F, 0x0C, 0x1E, 0x2D, 0x07}, {0x00, 0, 0, 0x1F, 0x17, 0x3B, 0x3B, 0x07}})
        .timer(2, schedule_weekly, 2, {{0x01, 0, 0, 0, 0x07, 0, 0, 0x01}, {0x00, 0, 0, 0, 0x10, 0x1E, 0, 0x01}})
        .timer(3, schedule_off, 3);
    TimrBuilder second;
    second.timer(0, schedule_daily, 2, {{0x01, 0, 0, 0, 0x08, 0, 0, 0x07}, {0x00, 0, 0, 0, 0x10, 0, 0, 0x07}})
        .timer(1, schedule_fixed_date, 2, {{0x01, 0x72, 0x03, 0x1E, 0x02, 0x1E, 0, 0x07}, {0x00, 0x8C, 0x0C, 0x1F, 0x17, 0x3B, 0x3B, 0x07}})
        .timer(2, schedule_daily, 1)
        .timer(3, schedule_weekly, 20, {{0x01, 0, 0, 0, 0x07, 0, 0, 0x00}, {0x00, 0, 0, 0, 0x07, 0, 0, 0x06}});
    // Each image is installed in turn and every timer is shown then read back; records the page
    // could have written, including weekdays 0 and 6 and a one-row daily timer, must come back
    // byte for byte.
    for (const TimrBuilder* image : {&first, &second}) {
        image->install();
        for (std::size_t n = 0; n < 4; ++n) {
            SCOPED_TRACE("timer " + std::to_string(n + 1));
            const TimerView view = schedule_timer_view(schedule_timers[n]);
            EXPECT_TRUE(read_schedule_timer(static_cast<int>(n), view.mode_item, cells_of(view)).empty());
            EXPECT_EQ(timer_record_bytes(n), image->record(n));
        }
    }
}

TEST_F(ScheduleTimers, DefaultsTouchModeCountAndTheFirstState)
{
    TimrBuilder timr;
    // Every byte of the four records starts as 0x40, so any byte the defaults change stands out.
    for (std::size_t n = 0; n < 4; ++n) timr.fill_record(n, 0x40);
    timr.install();
    set_schedule_timer_defaults();
    for (std::size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> expected = timr.record(n);
        // The defaults set only bytes 0 to 2, mode off (0x05), count 1 and the first point's state
        // on, and the rest keeps 0x40.
        expected[0] = 0x05;
        expected[1] = 0x01;
        expected[2] = 0x01;
        EXPECT_EQ(timer_record_bytes(n), expected);
        const TimerView view = schedule_timer_view(schedule_timers[n]);
        EXPECT_EQ(view.mode_item, std::optional<int>(schedule_off));
        EXPECT_EQ(column_texts(view, timer_state_column), std::vector<std::string>{"1 ON"});
    }
}

TEST_F(ScheduleTimers, ListsAndModesInTheActiveLanguage)
{
    EXPECT_EQ(timer_state_list, (std::vector<std::string>{"0 OFF", "1 ON"}));
    EXPECT_EQ(weekday_list, (std::vector<std::string>{"Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek",
                                                      "Piątek", "Sobota"}));
    std::vector<std::string> modes;
    // Mode names come from text() on each key, in mode order 0 to 5; a key past the last mode is
    // empty.
    for (int m = 0; m < schedule_mode_count; ++m) modes.push_back(text(schedule_mode_key(m)));
    EXPECT_EQ(modes, (std::vector<std::string>{"roczny", "miesieczny", "tygodniowy", "dzienny", "stały", "wyłączony"}));
    EXPECT_EQ(schedule_mode_key(6), "");

    // The lists are rebuilt after switching, so the weekday names follow the new language while
    // the state items read the same.
    set_active_language(language_english);
    build_timer_lists();
    EXPECT_EQ(weekday_list.front(), "Sunday");
    EXPECT_EQ(timer_state_list, (std::vector<std::string>{"0 OFF", "1 ON"}));
    EXPECT_EQ(text(schedule_mode_key(schedule_fixed_date)), "fixed date");
}

// The lock table and the column table: E editable, F fixed (grey), - neither; the editor kinds
// by column; a mode above 5 leaves every answer to the grid.
TEST_F(ScheduleTimers, GridQueriesFollowTheMode)
{
    struct Case { int mode; const char* cells; };   // columns 0 to 8
    // Each string covers columns 0 to 8; in modes 0 to 4 the number, add and remove columns are
    // neither editable nor fixed, while state and time are editable, and mode off makes every
    // column fixed.
    const Case cases[] = {
        {schedule_yearly, "-EFEEEF--"},     {schedule_monthly, "-EFFEEF--"}, {schedule_weekly, "-EFFFEE--"},
        {schedule_daily, "-EFFFEF--"},      {schedule_fixed_date, "-EEEEEF--"}, {schedule_off, "FFFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        schedule_timers[2].mode = static_cast<std::uint8_t>(c.mode);
        std::string cells;
        for (int column = 0; column < timer_grid_column_count; ++column) {
            const bool edit = timer_grid_can_edit(2, column).value();
            const bool fixed = timer_grid_is_fixed(2, column).value();
            // No cell may be both editable and fixed.
            EXPECT_FALSE(edit && fixed) << "column " << column;
            cells += edit ? 'E' : fixed ? 'F' : '-';
        }
        EXPECT_EQ(cells, c.cells);

        using Kind = TimerCellEditor::Kind;
        const auto kind = [](int column) { return timer_grid_editor_type(2, column)->kind; };
        EXPECT_EQ(kind(timer_number_column), Kind::none);
        // The state and weekday editors point at the shared lists themselves, so a rebuilt list
        // changes the items they offer.
        EXPECT_EQ(timer_grid_editor_type(2, timer_state_column)->items, &timer_state_list);
        EXPECT_EQ(timer_grid_editor_type(2, timer_weekday_column)->items, &weekday_list);
        EXPECT_EQ(kind(timer_time_column), Kind::time);
        EXPECT_EQ(kind(timer_add_column), Kind::none);
        EXPECT_EQ(kind(timer_remove_column), Kind::none);
        const TimerCellEditor year = *timer_grid_editor_type(2, timer_year_column);
        const TimerCellEditor month = *timer_grid_editor_type(2, timer_month_column);
        const TimerCellEditor day = *timer_grid_editor_type(2, timer_day_column);
        // Year, month and day spin between 2013 and 2040, 1 and 12, and 1 and 31 in every mode.
        EXPECT_EQ(std::vector<int>({year.minimum, year.maximum, month.minimum, month.maximum, day.minimum, day.maximum}),
                  std::vector<int>({2013, 2040, 1, 12, 1, 31}));
        EXPECT_EQ(year.kind, Kind::spin);
    }
    // For a mode above 5 every query gives nullopt, leaving the cell to the grid's own handling;
    // timer indexes outside 0 to 3 give nullopt too.
    for (const int mode : {6, 200, 255}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        schedule_timers[2].mode = static_cast<std::uint8_t>(mode);
        for (int column = 0; column < timer_grid_column_count; ++column) {
            EXPECT_FALSE(timer_grid_can_edit(2, column).has_value());
            EXPECT_FALSE(timer_grid_is_fixed(2, column).has_value());
            EXPECT_FALSE(timer_grid_editor_type(2, column).has_value());
        }
    }
    EXPECT_FALSE(timer_grid_can_edit(4, timer_time_column).has_value());
    EXPECT_FALSE(timer_grid_is_fixed(-1, timer_time_column).has_value());
}

TEST_F(ScheduleTimers, ButtonsAddRemoveOrClearRows)
{
    using Kind = TimerButtonStep::Kind;
    struct Case { const char* name; int column, row, row_count; Kind kind; int step_row, state_item; };
    // Row 0 is the header and row_count includes it, so row_count 2 means one point. + inserts
    // below the clicked row with 0 OFF when the new point count is even and 1 ON when odd, up to
    // 20 points; - removes the row unless it is the only one, which is cleared; clicks outside
    // rows 1 to row_count - 1 or on other columns do nothing.
    const Case cases[] = {
        {"+ on the only row: two points, 0 OFF", timer_add_column, 1, 2, Kind::insert_row, 2, off},
        {"+ making three points: 1 ON", timer_add_column, 1, 3, Kind::insert_row, 2, on},
        {"+ below the last row", timer_add_column, 3, 4, Kind::insert_row, 4, off},
        {"+ at 19 points makes the 20th", timer_add_column, 5, 20, Kind::insert_row, 6, off},
        {"+ at 20 points does nothing", timer_add_column, 5, 21, Kind::nothing, 0, 0},
        {"- with two rows removes the row", timer_remove_column, 2, 3, Kind::remove_row, 2, 0},
        {"- on the first of several", timer_remove_column, 1, 21, Kind::remove_row, 1, 0},
        {"- on the only row clears it", timer_remove_column, 1, 2, Kind::clear_row, 1, 0},
        {"a click on a text column", timer_time_column, 1, 3, Kind::nothing, 0, 0},
        {"a click on the header row", timer_add_column, 0, 3, Kind::nothing, 0, 0},
        {"a row past the grid", timer_remove_column, 3, 3, Kind::nothing, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimerButtonStep step = timer_button_step(c.column, c.row, c.row_count);
        EXPECT_EQ(step.kind, c.kind);
        // A nothing step carries no row or state worth checking.
        if (c.kind == Kind::nothing) continue;
        EXPECT_EQ(step.row, c.step_row);
        if (c.kind == Kind::insert_row) {
            EXPECT_EQ(step.state_item, c.state_item);
        }
    }
}

TEST_F(ScheduleTimers, ChoosingAModeWritesTheRecordsMode)
{
    TimrBuilder().timer(0, schedule_weekly, 5).timer(1, 9, 3).install();
    // A click changes the mode only when it differs from the stored one; a stored mode outside 0
    // to 5 changes on any valid choice.
    EXPECT_FALSE(timer_mode_changes(0, schedule_weekly));   // a click on the chosen mode keeps the rows
    EXPECT_TRUE(timer_mode_changes(0, schedule_daily));
    EXPECT_TRUE(timer_mode_changes(1, schedule_weekly));    // an unknown mode changes on any click
    // Setting the mode returns the state item the first row gets, on for daily and off for off,
    // and leaves the count as installed.
    EXPECT_EQ(set_schedule_timer_mode(0, schedule_daily), on);
    EXPECT_EQ(schedule_timers[0].mode, schedule_daily);
    EXPECT_EQ(schedule_timers[0].count, 5);                 // the count comes from the grid at the next collect
    EXPECT_EQ(set_schedule_timer_mode(1, schedule_off), off);
    EXPECT_EQ(schedule_timers[1].mode, schedule_off);
    EXPECT_FALSE(timer_mode_changes(1, schedule_off));
    // Item 6 lies past the last mode and is not counted as a change.
    EXPECT_FALSE(timer_mode_changes(1, 6));
}
