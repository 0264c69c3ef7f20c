// thermostats.cpp - defaults, flag bytes, the day copy and the keypad copy of the two room
// thermostats. Engine code, no Qt.
#include "settings/thermostats.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::array flag_bytes{
    FlagByte{"termo_a1", 22},          FlagByte{"termo_a2", 23},         FlagByte{"termo_a3", 24},
    FlagByte{"termo_a4", 25},          FlagByte{"show_minmax", 26},      FlagByte{"termo_a5", 30},
    FlagByte{"termo_a6", 31},          FlagByte{"termo_arm_force_away", 32}, FlagByte{"termo_disarm", 33},
    FlagByte{"termo_night", 34},       FlagByte{"termo_lock_night", 35},
};

// These two check boxes share byte 36 as bits 0 and 1; the byte's other bits have no entry.
constexpr std::array flag_bits{
    OptionBit{"termo_detect_window", 36, 0},
    OptionBit{"scheduler_priority", 36, 1},
};

// Presets t1..t5 in order; the third field of a switch point in default_thermostat_day picks one
// of them by index 0..4.
constexpr std::array<float, thermostat_levels> default_presets = {23.0F, 21.0F, 20.0F, 19.0F, 10.0F};
constexpr int last_hour = 23;
constexpr int last_minute = 59;

// copy_thermostats_to_keypads moves this many raw bytes, so it must fill exactly one keypad name
// field and must not read past a record.
static_assert(thermostat_keypad_copy == sizeof(KeypadSettings::thermostat_names[0]));
static_assert(thermostat_keypad_copy <= sizeof(ThermostatRecord));

} // namespace

const std::span<const FlagByte> thermostat_flag_bytes{flag_bytes};
const std::span<const OptionBit> thermostat_flag_bits{flag_bits};

ThermostatDay default_thermostat_day()
{
    // Each point is {hour, minute, preset index}: 06:00 index 0, 07:30 index 3, 16:00 index 1,
    // 22:00 index 2.
    return ThermostatDay{{{6, 0, 0}, {7, 30, 3}, {16, 0, 1}, {22, 0, 2}}};
}

void set_default_thermostats(std::span<ThermostatRecord, thermostat_count> records)
{
    // Clearing first leaves every field not set below at zero, names included, so a new record
    // starts with empty names.
    std::memset(records.data(), 0, records.size_bytes());
    for (ThermostatRecord& t : records) {
        t.arming_sets = 1;
        t.disarming_sets = 1;
        t.night_arming_sets = 1;
        for (int level = 0; level < thermostat_levels; ++level) t.presets[level] = default_presets[level];
        std::fill(std::begin(t.week), std::end(t.week), default_thermostat_day());
    }
    // Only the first thermostat is active; each one gets its own keypad slot, and the second uses
    // sensor and output index 1 where the first keeps 0 from the clear.
    ThermostatRecord& first = records[0];
    first.active = 1;
    first.keypad_access[0] = 1;
    ThermostatRecord& second = records[1];
    second.keypad_access[1] = 1;
    second.inside_sensor = 1;
    second.actuator_output = 1;
}

SwitchTime shown_switch_time(const ThermostatSwitchPoint& point)
{
    // Only the shown time is capped; the record keeps its stored bytes, so a stored 25:70 shows as
    // 23:59.
    return {std::min<int>(point.hour, last_hour), std::min<int>(point.minute, last_minute)};
}

void copy_day_to_other_days(ThermostatRecord& record, int day)
{
    // An index outside the week copies nothing instead of reading past the array.
    if (day < 0 || day >= thermostat_days) return;
    // Taken by value, so the source day is not a reference into the range that fill is
    // overwriting.
    const ThermostatDay shown = record.week[day];
    std::fill(std::begin(record.week), std::end(record.week), shown);
}

void copy_thermostats_to_keypads(std::span<const ThermostatRecord, thermostat_count> records,
                                 std::span<KeypadSettings, 4> keypads)
{
    // Every keypad gets both heads, installed or not; thermostat t's first 32 bytes go into name
    // field t, so all four keypads hold the same copies.
    for (KeypadSettings& keypad : keypads)
        for (int t = 0; t < thermostat_count; ++t)
            std::memcpy(keypad.thermostat_names[t], &records[static_cast<std::size_t>(t)], thermostat_keypad_copy);
}
