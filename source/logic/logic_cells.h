// logic_cells.h - what the wizard grids show of LogicProgram and how their cell texts are stored
// back, so that the page's binders only move strings. Cells are UTF-8; matching and number
// parsing ignore blanks around a cell. Engine code, no Qt; window thread (the store shows boxes
// through platform/report.h).
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/section_structures.h"
#include "logic/logic_range_error.h"
#include "logic/logic_vocabulary.h"

// The columns after column 0 (the row number) of one grid row.
using ConditionCells = std::array<std::string, 4>;    // A1, Funkcja, A2, Logika
using StatementCells = std::array<std::string, 10>;   // Wynik do, Funkcja, A1 .. A8
using RelayCells = std::array<std::string, 5>;        // type, trigger, reset, output, time

// What show_logic_row writes into Stringwarunek, StringFunkcja, logicelse and initgrid: one entry
// per data row. A grid whose filling met an index beyond its list stops there: that row and the
// rows after it show "----", and the place is in `errors`.
struct LogicRowCells {
    std::vector<ConditionCells> conditions;
    std::vector<StatementCells> then_statements;
    std::vector<StatementCells> else_statements;
    std::vector<StatementCells> start_values;
    std::vector<LogicRangeError> errors;
};
// Row n's counts and start_count are first written back clamped to 1 .. their maximum.
LogicRowCells logic_row_cells(LogicProgram& program, int n, const LogicVocabulary& vocabulary);

// What show_logic_timers writes into ltimersgrid; relay_count is first written back as 1..20.
// An index byte 0xFF, or one with bit 7 set that its list does not hold, shows "----".
struct TimerRelayCells {
    std::vector<RelayCells> rows;
    std::optional<LogicRangeError> error;   // the filling stopped at this relay
};
TimerRelayCells logic_timer_cells(LogicProgram& program, const LogicVocabulary& vocabulary);

// The cells of a new grid row: "----" in every column ("0" as a relay's time).
ConditionCells empty_condition_cells();
StatementCells empty_statement_cells();
RelayCells empty_relay_cells();

// The four grids of store_logic_row, as their data rows.
struct LogicRowInput {
    std::span<const ConditionCells> conditions;
    std::span<const StatementCells> then_statements;
    std::span<const StatementCells> else_statements;
    std::span<const StatementCells> start_values;
};
// Stores the grids into row n and the start values (store_logic_row steps 2-4). A statement has
// a text exactly when one of its argument cells holds one; a new text needs a free reference, or
// the IDS_791 box shows and the cell is not stored. A text that a script string cannot hold
// (script_can_hold_text) is not stored, and a box says so. The rest of the row is stored either
// way.
void store_logic_row_cells(LogicProgram& program, int n, const LogicRowInput& grids, const LogicVocabulary& vocabulary);

// The type, trigger, reset and output of one relay row (not found: 0xFF); the time is the
// caller's, read with the grid's own number rule.
void store_timer_relay(LogicTimerRelay& relay, const RelayCells& cells, const LogicVocabulary& vocabulary);

// After a load (a settings file or the panel): a pool text that a script string cannot hold
// (script_can_hold_text) is dropped, its slot cleared and every reference to it set to 0, so that
// it can reach the script neither now nor after a store. Returns the statements in use (within
// row_count and the counts as shown) that lost their text.
std::vector<LogicPlace> drop_unscriptable_texts(LogicProgram& program);
// One line in the message window for each statement that lost its text, naming it.
void report_dropped_texts(std::span<const LogicPlace> places);

// compile_logic_script step b: row_count and the row names from logiclist's column 1.
void store_logic_list(LogicProgram& program, std::span<const std::string> names);
