// allocation_rows.h - the rows of the two allocation windows: which module occupies which range
// of inputs or outputs, in the order of their first numbers; moving a row re-chains the ranges
// behind it, renumbering lays them out in slot order from number 9 on, and storing writes them
// into both module tables. The rows are the windows' private copy: only storing (and the
// output window's renumbering) changes a table. A row that passes the panel's last input or
// output is still stored as arranged; it is only reported. Engine code, window thread only; no Qt.
#pragma once
#include <array>
#include <string>

#include "image/section_structures.h"

struct AllocationRow {
    int slot = 0;
    int first = 0;   // 0-based first input or output
    int count = 0;
};

struct AllocationRows {
    std::array<AllocationRow, module_slot_count> rows{};
    int count = 0;
    int selected = 1;   // grid row, 1-based; a value outside 1..count selects nothing
};

extern AllocationRows input_allocation;
extern AllocationRows output_allocation;

// The texts of a row's cells "Moduł", "Początek", "Koniec" and the count. The input window
// shows a range that passes input 48 as ending at 48 with a count of 8 (the row keeps its count),
// except a range that starts past input 48: capped, it would end before it starts, so it is
// shown as arranged.
struct AllocationCells {
    std::string module, start, end, count;
};
inline constexpr int allocation_input_limit = 48;
inline constexpr int allocation_output_limit = 32;
AllocationCells allocation_cells(const AllocationRow& row, bool capped);

// Whether a row lies within the panel's 48 inputs or 32 outputs. A row past the end still
// reaches its first points; a row with no room reaches none of them.
enum class AllocationSide { inputs, outputs };
enum class AllocationFit { fits, past_the_end, no_room };
AllocationFit allocation_fit(const AllocationRow& row, AllocationSide side);
// What the user is told about a row that does not fit, in the active language (UTF-8): which of
// its numbers lie past the panel's last one. Empty for a row that fits.
std::string allocation_fit_text(const AllocationRow& row, AllocationSide side);

// Rows of the installed slots that occupy inputs (module_table) or outputs
// (stored_module_table), sorted by first (equal firsts in slot order); grid row 1 selected.
void fill_input_map();
void fill_output_map();

// Moves the selected row one up or down, exchanging module and count with its neighbour; every
// range from the moved pair on then starts where the previous one ends. Gives the first row
// whose cells changed, or -1 when nothing moved.
int move_allocation_row_up(AllocationRows& rows);
int move_allocation_row_down(AllocationRows& rows);

// "Przenumeruj": the input window's rows as they would be with the modules in slot order from
// input 9 on (the tables keep theirs); the output window writes the new first outputs into
// stored_module_table at once, then refills.
void renumber_input_map();
void renumber_output_map();

// "Zapisz zmiany": each row's first and count into the slot of its module's name, in both
// tables (low 8 bits), then update_io_totals; then one line in the message window for each row
// that does not fit, under the window's caption. Rows that all fit say nothing.
void store_input_allocation();
void store_output_allocation();
