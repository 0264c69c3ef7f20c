// schedule_timers.h - the rules of the page "Timery" without windows: the mode table, the two
// option lists, the cell texts a record shows and the record its cells store, the time text,
// which cells each mode lets the user edit, and what the "+" and "-" buttons do.
// Engine code, window thread; the page applies these and holds no rule of its own.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/section_structures.h"

// The columns of a timer grid; row 0 is the header, row r the switch point r - 1.
enum TimerColumn : int {
    timer_number_column = 0, timer_state_column = 1, timer_year_column = 2, timer_month_column = 3,
    timer_day_column = 4, timer_time_column = 5, timer_weekday_column = 6, timer_add_column = 7,
    timer_remove_column = 8,
};
inline constexpr int timer_grid_column_count = 9;
inline constexpr int timer_text_column_count = 7;    // columns 0 to 6 hold texts
inline constexpr int timer_grid_max_rows = 1 + static_cast<int>(switch_point_capacity);
inline constexpr int timer_edit_length = 10;
inline constexpr int timer_first_year = 2013;
inline constexpr int timer_last_year = 2040;

// Column 1 of a timer whose mode is no item of the mode group.
inline constexpr std::string_view unknown_mode_text = "?????";

// Built once when the page is set up, in the language active then. The item index is the
// state bit and the weekday field.
extern std::vector<std::string> timer_state_list;   // "0 OFF", "1 ON"
extern std::vector<std::string> weekday_list;       // "Niedziela" .. "Sobota"
void build_timer_lists();

// The timer whose tab is shown; the grid events, shared by the four grids, act on it.
extern int active_timer;

// Text key of the mode group's item `mode` (0 to 5).
std::string_view schedule_mode_key(int mode);
// True when a timer of `mode` (0 to 5) keeps a field in column 2 to 6.
bool schedule_mode_uses(int mode, int column);

// Every timer: mode off, one switch point whose state is on. The other bytes stay as they are:
// they are neither shown nor stored while the mode is off.
void set_schedule_timer_defaults();

// The time of day as column 5 holds it, "HH:mm:ss" in 24 hours whatever the locale; the time
// editor uses timer_time_format, which gives the same text.
inline constexpr std::string_view timer_time_format = "HH:mm:ss";
std::string timer_time_text(unsigned hour, unsigned minute, unsigned second);

struct TimerTime { unsigned hour = 0, minute = 0, second = 0; };
// "H:mm:ss" or "H:mm" (seconds 0), blanks around trimmed, each group one or two digits and at
// most 63 (the width of the fields), so every stored time reads back. Anything else, the empty
// text included, is nullopt.
std::optional<TimerTime> parse_timer_time(std::string_view text);

// One switch-point row as the show writes it: columns 0 to 6, nullopt where the show leaves the
// cell as it is (columns 2 to 6 of a timer that is off or of an unknown mode).
using TimerRowTexts = std::array<std::optional<std::string>, timer_text_column_count>;

struct TimerView {
    std::optional<int> mode_item;        // the mode group's item; none for a mode above 5
    std::vector<TimerRowTexts> rows;     // 1 to 20 rows, whatever the count byte
};
TimerView schedule_timer_view(const ScheduleTimer& timer);

// One switch-point row as the collect reads it.
struct TimerRowCells {
    std::optional<int> state{};            // item index of column 1; none for a text of no item
    std::optional<std::uint32_t> year{};   // integers of columns 2 to 4; none: nothing to store
    std::optional<std::uint32_t> month{};
    std::optional<std::uint32_t> day{};
    std::string time{};                    // column 5 as it stands
    std::optional<int> weekday{};          // item index of column 6
};

// True when a collect reads the rows of a timer: a chosen mode other than off and at least two
// switch points. Otherwise its points stay zero, or with no mode chosen the record as loaded, and
// the page need not look at its cells.
bool timer_rows_are_read(std::optional<int> mode_item, std::size_t rows);

// Reads the rows of timer n (0 to 3) into schedule_timers[n]. While no mode item is chosen the
// record stays as loaded. A time that does not parse stores 00:00:00 for its point, the reading
// goes on, and the status line names the timer and the row. Returns the rows (1-based) whose
// time was reset; the page shows "00:00:00" there.
std::vector<int> read_schedule_timer(int n, std::optional<int> mode_item, std::span<const TimerRowCells> rows);

// The text a reset time cell shows.
inline constexpr std::string_view reset_time_text = "00:00:00";

// How a cell of timer n may be edited, from the mode of its record. nullopt for a mode above 5:
// the grid keeps its own answer.
struct TimerCellEditor {
    enum class Kind { none, list, spin, time };
    Kind kind = Kind::none;
    const std::vector<std::string>* items = nullptr;   // list
    int minimum = 0;                                   // spin
    int maximum = 0;
};
std::optional<bool> timer_grid_can_edit(int n, int column);
std::optional<bool> timer_grid_is_fixed(int n, int column);
std::optional<TimerCellEditor> timer_grid_editor_type(int n, int column);

// A click on the mode group changes the timer only when it picks another mode than its record's,
// so a click on the chosen mode keeps the rows.
bool timer_mode_changes(int n, int item);
// Writes the chosen mode into record n; returns the state item of the one row left ("0 OFF" for
// off, "1 ON" otherwise).
int set_schedule_timer_mode(int n, int item);

// What a click on "+" or "-" does to a grid of `row_count` rows (the header included).
struct TimerButtonStep {
    enum class Kind { nothing, insert_row, remove_row, clear_row };
    Kind kind = Kind::nothing;
    int row = 0;           // the row inserted, removed or cleared
    int state_item = 0;    // insert_row: the new row's state item
};
TimerButtonStep timer_button_step(int column, int row, int row_count);
// The columns a clear_row empties; the state, the weekday and the buttons stay.
inline constexpr std::array<int, 4> timer_cleared_columns = {timer_year_column, timer_month_column,
                                                             timer_day_column, timer_time_column};
