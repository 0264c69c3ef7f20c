// module_table_rules.h - the rules on the two module tables: their defaults, which modules are
// installed, the display names of inputs and outputs, and taking over what the panel detected.
// Both tables agree on the installed bits after every writer here. Engine code; the writers
// run on the window thread only and throw std::logic_error elsewhere. No Qt.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image/section_structures.h"
#include "panel/panel_commands.h"

inline constexpr std::uint8_t module_installed_bit = 0x01;
inline constexpr std::uint8_t module_detected_bit = 0x02;
inline constexpr int panel_own_points = 8;   // the panel's own inputs and outputs, 1..8

// The listed bytes of slots 1..14 of module_table (every other byte kept, the installed bits
// among them); then module_table copied whole into stored_module_table.
void module_table_set_defaults();

bool module_is_installed(const ModuleEntry& entry);

// The two bytes of a ModuleEntry that hold its input or its output range.
struct RangeBytes {
    std::uint8_t ModuleEntry::*first;
    std::uint8_t ModuleEntry::*count;
};
inline constexpr RangeBytes input_range{&ModuleEntry::first_input, &ModuleEntry::input_count};
inline constexpr RangeBytes output_range{&ModuleEntry::first_output, &ModuleEntry::output_count};
// Installed, with at least one point of that range.
bool occupies(const ModuleEntry& entry, RangeBytes range);
// The first slot 0..17 whose catalogue name equals `name` exactly.
std::optional<int> module_slot_of(std::string_view name);

// Installs the module of that catalogue name in both tables (its input range copied from
// module_table), then runs show_page(name) and update_io_totals. False, and nothing changed,
// for a name that is not in the catalogue.
bool add_module_by_name(const std::string& name, const std::function<void(const std::string&)>& show_page);
// Clears the installed bit of that module in both tables, then update_io_totals.
bool remove_module_by_name(const std::string& name);

// "Centrala" for the panel's own points; else the first installed slot of module_table whose
// range holds n, as its name, " I" or " O" and the position in the range; else empty. UTF-8.
std::string input_display_name(int n);
std::string output_display_name(int n);

// The panel's detection: for every slot, in both tables, the installed bit := the detected bit
// and the input and output ranges := the detected ones. Other bytes and flag bits stay.
void adopt_detected_modules(std::span<const std::uint8_t, module_list_size> detected);
// The entries of a detection or a device list, slot by slot.
ModuleEntry detected_entry(std::span<const std::uint8_t, module_list_size> detected, int slot);
