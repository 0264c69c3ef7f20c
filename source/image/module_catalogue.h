// module_catalogue.h - the names of the module kinds, one per module-table slot (index, kind id
// and slot are the same number), plus entry 18 for a device that has no slot. The names are
// fetched in the active language once, at start-up. Window thread; no Qt.
#pragma once
#include <array>
#include <string>
#include <string_view>

inline constexpr int module_catalogue_size = 19;
inline constexpr int unrecognised_device = 18;

// The text key of each entry; entry 0 (no module) has none and an empty name.
inline constexpr std::array<std::string_view, module_catalogue_size> module_name_keys = {
    "",        "IDS_452", "IDS_454", "IDS_455", "IDS_459", "IDS_462", "IDS_463",
    "IDS_464", "IDS_465", "IDS_466", "IDS_467", "IDS_468", "IDS_469", "IDS_470",
    "IDS_471", "IDS_472", "IDS_473", "IDS_474", "IDS_475",
};

// Fetches the names of entries 1..18 in the active language; entry 0 stays empty.
void fetch_module_names();
// The fetched name of an entry; empty outside 0..18 and before the first fetch.
const std::string& module_name(int index);
