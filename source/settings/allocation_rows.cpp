// allocation_rows.cpp - filling, moving, renumbering and storing the allocation rows.
#include "settings/allocation_rows.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "image/module_catalogue.h"
#include "platform/window_thread.h"
#include "settings/io_totals.h"
#include "settings/module_table_rules.h"

AllocationRows input_allocation;
AllocationRows output_allocation;

namespace {

constexpr int renumber_start = 8;   // the modules' numbers follow the panel's own 1..8

constexpr int capped_count_shown = 8;   // what the input window shows for a range past input 48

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
    int next = renumber_start;
    for (ModuleEntry& entry : table.entries) {
        if (!occupies(entry, range)) continue;
        entry.*range.first = static_cast<std::uint8_t>(next);
        next += entry.*range.count;
    }
}

void store_rows(const AllocationRows& rows, RangeBytes range)
{
    require_window_thread("module table written");
    for (int r = 0; r < rows.count; ++r) {
        const AllocationRow& row = rows.rows[r];
        const std::optional<int> slot = module_slot_of(module_name(row.slot));
        if (!slot) continue;
        for (ModuleTable* table : {&module_table, &stored_module_table}) {
            table->entries[*slot].*range.first = static_cast<std::uint8_t>(row.first);
            table->entries[*slot].*range.count = static_cast<std::uint8_t>(row.count);
        }
    }
    update_io_totals();
}

bool selects_a_row(const AllocationRows& rows) { return rows.selected >= 1 && rows.selected <= rows.count; }

void exchange(AllocationRow& a, AllocationRow& b)
{
    std::swap(a.slot, b.slot);
    std::swap(a.count, b.count);
}

void chain_from(AllocationRows& rows, int from)
{
    for (int r = from; r < rows.count - 1; ++r) rows.rows[r + 1].first = rows.rows[r].first + rows.rows[r].count;
}

} // namespace

AllocationCells allocation_cells(const AllocationRow& row, bool capped)
{
    const int end = row.first + row.count;
    const bool past_limit = capped && end > allocation_input_limit;
    return {module_name(row.slot), std::to_string(row.first + 1),
            std::to_string(past_limit ? allocation_input_limit : end),
            std::to_string(past_limit ? capped_count_shown : row.count)};
}

void fill_input_map() { fill_rows(input_allocation, module_table, input_range); }
void fill_output_map() { fill_rows(output_allocation, stored_module_table, output_range); }

int move_allocation_row_up(AllocationRows& rows)
{
    if (!selects_a_row(rows) || rows.selected <= 1) return -1;
    const int k = rows.selected - 1;
    exchange(rows.rows[k - 1], rows.rows[k]);
    chain_from(rows, k - 1);
    --rows.selected;
    return k - 1;
}

int move_allocation_row_down(AllocationRows& rows)
{
    if (!selects_a_row(rows) || rows.selected >= rows.count) return -1;
    const int k = rows.selected - 1;
    exchange(rows.rows[k], rows.rows[k + 1]);
    chain_from(rows, k);
    ++rows.selected;
    return k;
}

void renumber_input_map()
{
    ModuleTable renumbered = module_table;
    renumber(renumbered, input_range);
    fill_rows(input_allocation, renumbered, input_range);
}

void renumber_output_map()
{
    require_window_thread("module table written");
    renumber(stored_module_table, output_range);
    fill_output_map();
}

void store_input_allocation() { store_rows(input_allocation, input_range); }
void store_output_allocation() { store_rows(output_allocation, output_range); }
