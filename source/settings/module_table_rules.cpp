// module_table_rules.cpp - module-table defaults, installed modules, display names, detection.
#include "settings/module_table_rules.h"

#include <cstring>

#include "image/module_catalogue.h"
#include "platform/texts.h"
#include "platform/window_thread.h"
#include "settings/io_totals.h"

// The raw byte list must be exactly one ModuleEntry per slot, which the memcpy in detected_entry
// relies on.
static_assert(module_list_size == sizeof(ModuleEntry) * module_slot_count);

namespace {

// There is one row per defaulted slot, with bytes in the same order as the assignments in
// module_table_set_defaults.
struct DefaultEntry {
    int slot;
    std::uint8_t bus_address, state, input_count, first_input, output_count, first_output, extra;
};

// Only the slots listed here are written; every other slot keeps all its bytes.
constexpr DefaultEntry default_entries[] = {
    {1, 0xAB, 2, 2, 8, 0, 0, 0},    {2, 0xAC, 2, 2, 10, 0, 0, 0},   {3, 0xAD, 2, 2, 12, 0, 0, 0},
    {4, 0xAE, 2, 2, 14, 0, 0, 0},   {5, 0x00, 2, 8, 16, 0, 0, 0},   {6, 0xE0, 2, 16, 32, 0, 0, 118},
    {7, 0xCC, 2, 0, 0, 0, 0, 0},    {8, 0x00, 2, 0, 0, 0, 0, 0},    {9, 0xB0, 2, 0, 0, 8, 24, 160},
    {10, 0xEE, 0, 0, 0, 0, 0, 4},   {11, 0x31, 2, 8, 24, 0, 0, 0},  {12, 0x34, 2, 8, 32, 0, 0, 0},
    {13, 0x21, 2, 0, 0, 8, 8, 0},   {14, 0x24, 2, 0, 0, 8, 16, 0},
};

void set_installed(ModuleEntry& entry, bool installed)
{
    // Only the installed bit changes; other flag bits, the detected bit among them, keep their
    // values.
    entry.flags = static_cast<std::uint8_t>(installed ? entry.flags | module_installed_bit
                                                      : entry.flags & ~module_installed_bit);
}

// The name of the first installed slot whose range [first, first + count) holds n, and the
// position in it; ranges are compared as int, so first + count past 255 does not wrap.
std::string display_name(int n, const char* kind, RangeBytes range)
{
    // Points below panel_own_points, negatives included, get the panel's caption with no slot
    // search.
    if (n < panel_own_points) return text("IDS_477");
    for (int slot = 0; slot < static_cast<int>(module_slot_count); ++slot) {
        const ModuleEntry& entry = module_table.entries[slot];
        // The range bytes are read through the member pointers, so one loop serves both inputs and
        // outputs.
        const int first = entry.*range.first;
        // For example, with first_input 10 and input_count 4, n = 12 gives the slot's name, " I"
        // and "3".
        if (module_is_installed(entry) && first <= n && n < first + entry.*range.count)
            return module_name(slot) + kind + std::to_string(n - first + 1);
    }
    return {};
}

} // namespace

void module_table_set_defaults()
{
    // Off the window thread this throws before any byte is written.
    require_window_thread("module table written");
    for (const DefaultEntry& d : default_entries) {
        ModuleEntry& entry = module_table.entries[d.slot];
        entry.bus_address = d.bus_address;
        entry.state = d.state;
        entry.input_count = d.input_count;
        entry.first_input = d.first_input;
        entry.output_count = d.output_count;
        entry.first_output = d.first_output;
        entry.extra = d.extra;
    }
    // The stored table is overwritten whole, so any earlier difference between the two tables is
    // lost.
    stored_module_table = module_table;
}

bool module_is_installed(const ModuleEntry& entry) { return (entry.flags & module_installed_bit) != 0; }

bool occupies(const ModuleEntry& entry, RangeBytes range) { return module_is_installed(entry) && entry.*range.count > 0; }

std::optional<int> module_slot_of(std::string_view name)
{
    // The first slot with that name wins if two catalogue entries share it.
    for (int slot = 0; slot < static_cast<int>(module_slot_count); ++slot)
        if (module_name(slot) == name) return slot;
    return std::nullopt;
}

bool add_module_by_name(const std::string& name, const std::function<void(const std::string&)>& show_page)
{
    require_window_thread("module table written");
    const std::optional<int> slot = module_slot_of(name);
    if (!slot) return false;
    ModuleEntry& working = module_table.entries[*slot];
    ModuleEntry& stored = stored_module_table.entries[*slot];
    set_installed(working, true);
    set_installed(stored, true);
    // Only the input range is taken from module_table; the stored output range keeps its value.
    stored.input_count = working.input_count;
    stored.first_input = working.first_input;
    // An empty show_page is skipped, but the totals are still updated.
    if (show_page) show_page(name);
    update_io_totals();
    return true;
}

bool remove_module_by_name(const std::string& name)
{
    require_window_thread("module table written");
    const std::optional<int> slot = module_slot_of(name);
    if (!slot) return false;
    set_installed(module_table.entries[*slot], false);
    set_installed(stored_module_table.entries[*slot], false);
    update_io_totals();
    return true;
}

std::string input_display_name(int n)
{
    return display_name(n, " I", input_range);
}

std::string output_display_name(int n)
{
    return display_name(n, " O", output_range);
}

ModuleEntry detected_entry(std::span<const std::uint8_t, module_list_size> detected, int slot)
{
    ModuleEntry entry{};
    // The slot is scaled by the entry size; a slot outside 0..module_slot_count - 1 would read
    // past the span.
    std::memcpy(&entry, detected.data() + static_cast<std::size_t>(slot) * sizeof(ModuleEntry), sizeof(ModuleEntry));
    return entry;
}

void adopt_detected_modules(std::span<const std::uint8_t, module_list_size> detected)
{
    require_window_thread("module table written");
    for (int slot = 0; slot < static_cast<int>(module_slot_count); ++slot) {
        const ModuleEntry found = detected_entry(detected, slot);
        // Both tables get the same values, which keeps their installed bits in agreement.
        for (ModuleTable* table : {&module_table, &stored_module_table}) {
            ModuleEntry& entry = table->entries[slot];
            set_installed(entry, (found.flags & module_detected_bit) != 0);
            entry.input_count = found.input_count;
            entry.first_input = found.first_input;
            entry.output_count = found.output_count;
            entry.first_output = found.first_output;
        }
    }
}
