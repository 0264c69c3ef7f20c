// thermostats.h - the rules of the room-thermostat page without windows: the defaults of both
// thermostats and their week, which byte each check box holds, the time a switch point shows,
// the copy of one day to the others and the copy of the records' heads into the keypads.
// Engine code, window thread only; no Qt.
#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "image/section_structures.h"
#include "settings/basic_settings.h"
#include "settings/spin_ranges.h"

inline constexpr int thermostat_count = 2;
inline constexpr int thermostat_days = 7;          // Sunday first
inline constexpr int thermostat_points = 4;        // wake-up, away, return, night
inline constexpr int thermostat_levels = 5;        // presets t1..t5
inline constexpr std::size_t thermostat_name_length = 20;
inline constexpr int thermostat_inside_items = 4;  // "Czujnik T1".."Czujnik T4"
inline constexpr int thermostat_outside_items = 5; // "brak", "Czujnik T1".."Czujnik T4"
inline constexpr int thermostat_output_items = 4;  // "QMV1".."QMV4"
inline constexpr SpinRange thermostat_preset_range{-55.0, 120.0, 0.5};
inline constexpr std::size_t thermostat_keypad_copy = 32;   // bytes of each record's head

// The eleven flag bytes 22..26 and 30..35.
extern const std::span<const FlagByte> thermostat_flag_bytes;
// Byte 36: bit 0 window-opening detection, bit 1 schedule priority; bits 2..7 are kept.
extern const std::span<const OptionBit> thermostat_flag_bits;

// Both thermostats of a new configuration: the 288 bytes cleared, then the defaults of each
// (thermostat 1 active, its keypad QMV1 and sensor T1; thermostat 2 inactive, keypad QMV2,
// sensor T2 and output QMV2; both set by zone 1's arming, presets 23, 21, 20, 19 and 10) and the
// default week for both.
void set_default_thermostats(std::span<ThermostatRecord, thermostat_count> records);
// Every day: 06:00 t1, 07:30 t4, 16:00 t2, 22:00 t3.
ThermostatDay default_thermostat_day();

// The time a switch point shows: an hour above 23 as 23, a minute above 59 as 59.
struct SwitchTime {
    int hour;
    int minute;
};
SwitchTime shown_switch_time(const ThermostatSwitchPoint& point);

// Day `day`'s four switch points onto the six other days of the record; a day outside 0..6
// copies nothing.
void copy_day_to_other_days(ThermostatRecord& record, int day);

// The first 32 bytes of thermostat t (its name and the flag bytes after it) into field t of
// every keypad's thermostat copies, whether or not the keypads are installed.
void copy_thermostats_to_keypads(std::span<const ThermostatRecord, thermostat_count> records,
                                 std::span<KeypadSettings, 4> keypads);
