// allocation_rows.cpp - filling, moving, renumbering and storing the allocation rows.
#include "settings/allocation_rows.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "image/module_catalogue.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"
#include "platform/window_thread.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"

// The two windows' rows; filling, moving and renumbering change only these, and only storing
// writes them to the tables.
AllocationRows input_allocation;
AllocationRows output_allocation;

namespace {

// First numbers are 0-based, so the first module row shows as 9 in the grid.
constexpr int renumber_start = 8;   // the modules' numbers follow the panel's own 1..8

constexpr int capped_count_shown = 8;   // what the input window shows for a range past input 48

// The points of one side and the texts that tell of a row that does not fit them.
struct SidePoints {
    int count;
    const char* caption_key;    // the window's caption, over its lines in the message window
    const char* past_end_key;
    const char* no_room_key;
};

// The point count and the three text keys of one side.
SidePoints points_of(AllocationSide side)
{
    switch (side) {
    case AllocationSide::inputs:
        return {allocation_input_limit, "Tinp_window.caption", "allocation_inputs_past_end", "allocation_inputs_no_room"};
    case AllocationSide::outputs:
        return {allocation_output_limit, "Tout_window.caption", "allocation_outputs_past_end", "allocation_outputs_no_room"};
    }
    // Reached only for a value outside the enum, with empty keys.
    return {allocation_input_limit, "", "", ""};
}

// Rows are collected in slot order from the slots for which occupies holds, reading first and
// count through the range's member pointers. count is reset first, so rows left beyond it from an
// earlier fill are ignored. The stable sort orders by first and keeps slot order among equal
// firsts.
void fill_rows(AllocationRows& rows, const ModuleTable& table, RangeBytes range)
{
    rows.count = 0;
    for (int slot = 0; slot < static_cast<int>(module_slot_count); ++slot) {
        const ModuleEntry& entry = table.entries[slot];
        if (occupies(entry, range)) rows.rows[rows.count++] = {slot, entry.*range.first, entry.*range.count};
    }
    std::stable_sort(rows.rows.begin(), rows.rows.begin() + rows.count,
                     [](const AllocationRow& a, const AllocationRow& b) { return a.first < b.first; });
    rows.selected = 1;
}

// Slot order from number 9 on, without gaps; a first past 255 keeps its low 8 bits.
void renumber(ModuleTable& table, RangeBytes range)
{
    // Each occupied slot takes the running number, then advances it by its count: counts 8 and 4
    // give firsts 8 and 12, and the next one is 12 + 4 = 16.
    int next = renumber_start;
    for (ModuleEntry& entry : table.entries) {
        if (!occupies(entry, range)) continue;
        entry.*range.first = static_cast<std::uint8_t>(next);
        next += entry.*range.count;
    }
}

void report_rows_that_do_not_fit(const AllocationRows& rows, AllocationSide side)
{
    for (int r = 0; r < rows.count; ++r) {
        const std::string why = allocation_fit_text(rows.rows[r], side);
        if (why.empty()) continue;
        show_message(text(points_of(side).caption_key),
                     fill_text(text("allocation_saved_unfit"), {module_name(rows.rows[r].slot), why}), false);
    }
}

void store_rows(const AllocationRows& rows, RangeBytes range, AllocationSide side)
{
    require_window_thread("module table written");
    for (int r = 0; r < rows.count; ++r) {
        const AllocationRow& row = rows.rows[r];
        // The slot is found again from the module's name; a row whose name gives no slot is left
        // unstored.
        const std::optional<int> slot = module_slot_of(module_name(row.slot));
        if (!slot) continue;
        // Both tables get the same bytes, so they agree on every stored row.
        for (ModuleTable* table : {&module_table, &stored_module_table}) {
            table->entries[*slot].*range.first = static_cast<std::uint8_t>(row.first);
            table->entries[*slot].*range.count = static_cast<std::uint8_t>(row.count);
        }
    }
    // Totals are updated before the report, and a row that does not fit is stored all the same.
    update_io_totals();
    report_rows_that_do_not_fit(rows, side);
}

bool selects_a_row(const AllocationRows& rows) { return rows.selected >= 1 && rows.selected <= rows.count; }

// Only slot and count trade places; each row keeps its first, which chain_from then recomputes.
void exchange(AllocationRow& a, AllocationRow& b)
{
    std::swap(a.slot, b.slot);
    std::swap(a.count, b.count);
}

// Rows from from+1 on start where the previous row ends, and row from keeps its first. E.g. firsts
// 8 and 16 with counts 8 and 4: after the exchange the counts are 4 and 8, and chain_from(0) sets
// the second first to 12.
void chain_from(AllocationRows& rows, int from)
{
    for (int r = from; r < rows.count - 1; ++r) rows.rows[r + 1].first = rows.rows[r].first + rows.rows[r].count;
}

} // namespace

AllocationCells allocation_cells(const AllocationRow& row, bool capped)
{
    const int end = row.first + row.count;
    // Example: first 44, count 8 gives end 52, past 48 with first below 48, so the cells read
    // "45", "48", "8". A row with first 50 is not capped.
    const bool past_limit = capped && end > allocation_input_limit && row.first < allocation_input_limit;
    return {module_name(row.slot), std::to_string(row.first + 1),
            std::to_string(past_limit ? allocation_input_limit : end),
            std::to_string(past_limit ? capped_count_shown : row.count)};
}

AllocationFit allocation_fit(const AllocationRow& row, AllocationSide side)
{
    const int points = points_of(side).count;
    // first is 0-based, so on the inputs a first of 48 already lies past the last point.
    if (row.first >= points) return AllocationFit::no_room;
    if (row.first + row.count > points) return AllocationFit::past_the_end;
    return AllocationFit::fits;
}

std::string allocation_fit_text(const AllocationRow& row, AllocationSide side)
{
    const SidePoints points = points_of(side);
    const char* key = nullptr;
    switch (allocation_fit(row, side)) {
    case AllocationFit::fits: return {};
    case AllocationFit::past_the_end: key = points.past_end_key; break;
    case AllocationFit::no_room: key = points.no_room_key; break;
    }
    // The numbers beyond the last point, 1-based as the grid shows them.
    const int first_beyond = std::max(row.first, points.count) + 1;
    // Example: on the inputs, first 44 count 8 gives "49", "52", "48"; with no room, first 50
    // count 4 gives "51", "54", "48".
    return fill_text(text(key), {std::to_string(first_beyond), std::to_string(row.first + row.count),
                                 std::to_string(points.count)});
}

// Input rows come from module_table, output rows from stored_module_table.
void fill_input_map() { fill_rows(input_allocation, module_table, input_range); }
void fill_output_map() { fill_rows(output_allocation, stored_module_table, output_range); }

int move_allocation_row_up(AllocationRows& rows)
{
    // With row 1 or no row selected, it returns -1 and nothing changes.
    if (!selects_a_row(rows) || rows.selected <= 1) return -1;
    const int k = rows.selected - 1;
    exchange(rows.rows[k - 1], rows.rows[k]);
    // Chaining starts at the upper row of the pair, so the pair and every row below it are laid
    // out again from that row's first; the return value is that row's 0-based index.
    chain_from(rows, k - 1);
    --rows.selected;
    return k - 1;
}

int move_allocation_row_down(AllocationRows& rows)
{
    // With the last row or no row selected, it returns -1 and nothing changes.
    if (!selects_a_row(rows) || rows.selected >= rows.count) return -1;
    const int k = rows.selected - 1;
    exchange(rows.rows[k], rows.rows[k + 1]);
    chain_from(rows, k);
    ++rows.selected;
    return k;
}

void renumber_input_map()
{
    // A copy, so module_table keeps its numbers until the rows are stored.
    ModuleTable renumbered = module_table;
    renumber(renumbered, input_range);
    fill_rows(input_allocation, renumbered, input_range);
}

void renumber_output_map()
{
    require_window_thread("module table written");
    // Unlike the input side, this writes the table itself before refilling.
    renumber(stored_module_table, output_range);
    fill_output_map();
}

void store_input_allocation() { store_rows(input_allocation, input_range, AllocationSide::inputs); }
void store_output_allocation() { store_rows(output_allocation, output_range, AllocationSide::outputs); }
