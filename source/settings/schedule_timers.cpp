// schedule_timers.cpp - the schedule-timer rules: the mode table as data, show and read of one
// timer, the time text and its parser, the cell queries and the button steps.
// Every count and index from a record is bounded before it indexes a list or sizes the rows.
#include "settings/schedule_timers.h"

#include <algorithm>
#include <cstdio>

#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

std::vector<std::string> timer_state_list;
std::vector<std::string> weekday_list;
// Set only by read_schedule_timer, and only when it actually reads rows.
int active_timer = 0;

namespace {

constexpr unsigned column_bit(int column) { return 1u << column; }
// Bits 0 to 8, one per grid column, buttons included.
constexpr unsigned every_column = (1u << timer_grid_column_count) - 1;

struct ScheduleModeRow {
    std::string_view item_key;   // the mode group's item
    unsigned fields;             // bit c: column c (2 to 6) keeps a field of the point
};

// The fields each mode uses; the time of day belongs to every mode but off.
constexpr ScheduleModeRow schedule_mode_table[schedule_mode_count] = {
    {"Tokno.timermode.0", column_bit(timer_month_column) | column_bit(timer_day_column) | column_bit(timer_time_column)},
    {"Tokno.timermode.1", column_bit(timer_day_column) | column_bit(timer_time_column)},
    {"Tokno.timermode.2", column_bit(timer_weekday_column) | column_bit(timer_time_column)},
    {"Tokno.timermode.3", column_bit(timer_time_column)},
    {"Tokno.timermode.4", column_bit(timer_year_column) | column_bit(timer_month_column) | column_bit(timer_day_column)
                              | column_bit(timer_time_column)},
    {"Tokno.timermode.5", 0},
};

// Bits 2 to 6: the columns that hold fields of a switch point.
constexpr unsigned field_columns = column_bit(timer_year_column) | column_bit(timer_month_column)
                                   | column_bit(timer_day_column) | column_bit(timer_time_column)
                                   | column_bit(timer_weekday_column);

bool known_mode(int mode) { return mode >= 0 && mode < schedule_mode_count; }

// The locked columns of a mode: the field columns it does not use; off locks every column.
unsigned locked_columns(int mode)
{
    // Off locks all nine columns. Any other mode locks only the field columns it does not use; for
    // example, weekday mode locks year, month and day.
    if (mode == schedule_off) return every_column;
    return field_columns & ~schedule_mode_table[mode].fields;
}

// The mode of record n when it is one of the group's items.
std::optional<int> record_mode(int n)
{
    // Checks n before indexing, so a stray timer number gives nullopt rather than a read past
    // schedule_timers.
    if (n < 0 || n >= static_cast<int>(schedule_timer_count)) return std::nullopt;
    const int mode = schedule_timers[n].mode;
    if (!known_mode(mode)) return std::nullopt;
    return mode;
}

// An index past the list gives an empty cell, for instance a weekday byte of 7 or lists not yet
// built.
std::string item_or_empty(const std::vector<std::string>& list, unsigned index)
{
    return index < list.size() ? list[index] : std::string();
}

std::string number_text(unsigned value) { return std::to_string(value); }

// Digits of one time group: one or two, the value at most 63.
std::optional<unsigned> time_group(std::string_view group)
{
    // A group of more than two digits fails before any digit is read, so "075" fails even though
    // its value is 75.
    if (group.empty() || group.size() > 2) return std::nullopt;
    unsigned value = 0;
    for (const char c : group) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // 63 is the largest value a field holds, so "64" fails and "63" passes.
    if (value > 0x3F) return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

void report_time_reset(int n, int row)
{
    // The timer is shown 1-based; row is already 1-based when it arrives.
    set_status(fill_text(text("ScheduleTimers.time_reset"), {std::to_string(n + 1), std::to_string(row)}));
}

} // namespace

// Rebuilds both lists from the active language each time it is called. The state list has exactly
// two items and the weekday list seven, indexed 0 to 6.
void build_timer_lists()
{
    timer_state_list = {text("Tokno.timer_state_list.0"), text("Tokno.timer_state_list.1")};
    weekday_list.clear();
    for (int day = 0; day < 7; ++day) weekday_list.push_back(text("Tokno.weekday_list." + std::to_string(day)));
}

std::string_view schedule_mode_key(int mode)
{
    return known_mode(mode) ? schedule_mode_table[mode].item_key : std::string_view();
}

bool schedule_mode_uses(int mode, int column)
{
    // The column range is checked before the shift, so column_bit never shifts by a negative or
    // too large count.
    return known_mode(mode) && column >= 0 && column < timer_grid_column_count
           && (schedule_mode_table[mode].fields & column_bit(column)) != 0;
}

void set_schedule_timer_defaults()
{
    // Only the mode, the count and point 0's state are written; every other byte of each timer
    // stays as it was.
    for (ScheduleTimer& timer : schedule_timers) {
        timer.mode = schedule_off;
        timer.count = 1;
        timer.points[0].set_state(1);
    }
}

std::string timer_time_text(unsigned hour, unsigned minute, unsigned second)
{
    char buffer[16];
    // Each value is taken modulo 100, so each group has two digits and the text fits in 8
    // characters plus the terminator. For example, 7, 5, 123 gives "07:05:23".
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", hour % 100, minute % 100, second % 100);
    return buffer;
}

std::optional<TimerTime> parse_timer_time(std::string_view text)
{
    text = trimmed(text);
    unsigned parts[3] = {0, 0, 0};
    int groups = 0;
    for (;;) {
        if (groups == 3) return std::nullopt;   // a fourth group
        const std::size_t colon = text.find(':');
        // With no colon left, substr(0, npos) takes the rest of the text as the last group. An
        // empty group, as in "8::30" or "8:30:", fails here.
        const std::optional<unsigned> part = time_group(text.substr(0, colon));
        if (!part) return std::nullopt;
        parts[groups++] = *part;
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    // "8:30" gives two groups, so the seconds stay 0. "12" gives one group and fails. "1:2:3:4"
    // fails at the top of the loop, after three groups.
    if (groups < 2) return std::nullopt;
    return TimerTime{parts[0], parts[1], parts[2]};
}

TimerView schedule_timer_view(const ScheduleTimer& timer)
{
    TimerView view;
    const int mode = timer.mode;
    if (known_mode(mode)) view.mode_item = mode;
    // A count of 0 still shows one row, and a count above the capacity shows only capacity rows.
    const std::size_t rows = std::clamp<std::size_t>(timer.count, 1, switch_point_capacity);
    for (std::size_t k = 0; k < rows; ++k) {
        const SwitchPoint& point = timer.points[k];
        TimerRowTexts row;
        row[timer_number_column] = number_text(static_cast<unsigned>(k + 1));
        // An unknown mode leaves mode_item empty and shows only the row number and
        // unknown_mode_text.
        if (!known_mode(mode)) {
            row[timer_state_column] = std::string(unknown_mode_text);
            view.rows.push_back(std::move(row));
            continue;
        }
        row[timer_state_column] = item_or_empty(timer_state_list, point.state());
        // Off shows only the number and the state. Every other mode writes the time column without
        // checking the table, and writes the other field columns only when the mode uses them.
        if (mode != schedule_off) {
            const auto shown = [mode](int column) { return schedule_mode_uses(mode, column); };
            row[timer_year_column] = shown(timer_year_column) ? number_text(point.year()) : std::string();
            row[timer_month_column] = shown(timer_month_column) ? number_text(point.month()) : std::string();
            row[timer_day_column] = shown(timer_day_column) ? number_text(point.day()) : std::string();
            row[timer_time_column] = timer_time_text(point.hour(), point.minute(), point.second());
            row[timer_weekday_column] = shown(timer_weekday_column) ? item_or_empty(weekday_list, point.weekday())
                                                                    : std::string();
        }
        view.rows.push_back(std::move(row));
    }
    return view;
}

bool timer_rows_are_read(std::optional<int> mode_item, std::size_t rows)
{
    // Requires more than one row, so a single switch point is never read from its cells.
    return mode_item && known_mode(*mode_item) && *mode_item != schedule_off && rows > 1;
}

std::vector<int> read_schedule_timer(int n, std::optional<int> mode_item, std::span<const TimerRowCells> rows)
{
    std::vector<int> reset_rows;
    if (n < 0 || n >= static_cast<int>(schedule_timer_count)) return reset_rows;
    // No mode chosen: a mode this program does not know, kept whole until the user picks one.
    if (!mode_item || !known_mode(*mode_item)) return reset_rows;

    ScheduleTimer& timer = schedule_timers[n];
    // The whole record is zeroed before mode and count are set. Fields a mode does not use, and
    // cells that give nullopt, therefore store 0.
    timer = ScheduleTimer{};
    timer.mode = static_cast<std::uint8_t>(*mode_item);
    // Rows past the capacity are ignored, and the count byte records only the rows kept.
    const std::size_t count = std::min(rows.size(), switch_point_capacity);
    timer.count = static_cast<std::uint8_t>(count);
    if (!timer_rows_are_read(mode_item, count)) return reset_rows;

    active_timer = n;
    for (std::size_t k = 0; k < count; ++k) {
        const TimerRowCells& cells = rows[k];
        SwitchPoint& point = timer.points[k];
        // A state text that matches no item stores 1.
        point.set_state(static_cast<unsigned>(cells.state.value_or(1)));
        if (cells.year) point.set_year(*cells.year);
        if (cells.month) point.set_month(*cells.month);
        if (cells.day) point.set_day(*cells.day);
        if (const std::optional<TimerTime> time = parse_timer_time(cells.time)) {
            point.set_hour(time->hour);
            point.set_minute(time->minute);
            point.set_second(time->second);
        } else {
            const int row = static_cast<int>(k) + 1;
            reset_rows.push_back(row);
            report_time_reset(n, row);
        }
        const int weekday = cells.weekday.value_or(static_cast<int>(weekday_none));
        // A missing weekday, or one outside 0 to 6, stores weekday_none.
        point.set_weekday(weekday >= 0 && weekday < 7 ? static_cast<unsigned>(weekday) : weekday_none);
    }
    return reset_rows;
}

std::optional<bool> timer_grid_can_edit(int n, int column)
{
    const std::optional<int> mode = record_mode(n);
    if (!mode) return std::nullopt;
    // Only columns 1 to 6 have editors, so the number and button columns are never editable. Off
    // locks every column, so nothing of an off timer is editable.
    const bool has_editor = column >= timer_state_column && column <= timer_weekday_column;
    return has_editor && (locked_columns(*mode) & column_bit(column)) == 0;
}

std::optional<bool> timer_grid_is_fixed(int n, int column)
{
    const std::optional<int> mode = record_mode(n);
    if (!mode) return std::nullopt;
    // Columns outside 0 to 8 are reported as not fixed.
    return column >= 0 && column < timer_grid_column_count && (locked_columns(*mode) & column_bit(column)) != 0;
}

std::optional<TimerCellEditor> timer_grid_editor_type(int n, int column)
{
    // The mode only decides nullopt here; a locked column still gets its editor, and columns 0, 7
    // and 8 get Kind::none.
    if (!record_mode(n)) return std::nullopt;
    using Kind = TimerCellEditor::Kind;
    switch (column) {
    case timer_state_column: return TimerCellEditor{Kind::list, &timer_state_list};
    case timer_year_column: return TimerCellEditor{Kind::spin, nullptr, timer_first_year, timer_last_year};
    case timer_month_column: return TimerCellEditor{Kind::spin, nullptr, 1, 12};
    case timer_day_column: return TimerCellEditor{Kind::spin, nullptr, 1, 31};
    case timer_time_column: return TimerCellEditor{Kind::time};
    case timer_weekday_column: return TimerCellEditor{Kind::list, &weekday_list};
    default: return TimerCellEditor{};
    }
}

bool timer_mode_changes(int n, int item)
{
    // False for a timer number or item out of range, as well as for the record's own mode.
    if (n < 0 || n >= static_cast<int>(schedule_timer_count) || !known_mode(item)) return false;
    return schedule_timers[n].mode != item;
}

int set_schedule_timer_mode(int n, int item)
{
    // The record is written only for a valid n and item. The returned state item depends on item
    // alone.
    if (n >= 0 && n < static_cast<int>(schedule_timer_count) && known_mode(item))
        schedule_timers[n].mode = static_cast<std::uint8_t>(item);
    return item == schedule_off ? 0 : 1;
}

TimerButtonStep timer_button_step(int column, int row, int row_count)
{
    using Kind = TimerButtonStep::Kind;
    // Only switch-point rows react, row 1 to row_count - 1; the header row and rows beyond do
    // nothing.
    if (row < 1 || row >= row_count) return {};
    if (column == timer_add_column) {
        if (row_count >= timer_grid_max_rows) return {};
        const int new_row_count = row_count + 1;
        // The new row goes below the clicked one. Its state follows the new row count: 3 rows
        // become 4, giving (4 + 1) % 2 = 1 ("1 ON"); 4 rows become 5, giving 0 ("0 OFF").
        return {Kind::insert_row, row + 1, (new_row_count + 1) % 2};
    }
    // With two or more switch points the clicked row is removed. With only one, row 1 is cleared
    // instead, so at least one point always remains.
    if (column == timer_remove_column) return {row_count > 2 ? Kind::remove_row : Kind::clear_row, row_count > 2 ? row : 1};
    return {};
}
