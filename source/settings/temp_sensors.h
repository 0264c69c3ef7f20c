// temp_sensors.h - the rules of the temperature page without windows: the defaults of the four
// sensors T1..T4, the offset in half degrees, the option bits the page owns and the ranges of
// its spins. Engine code, window thread only; no Qt.
#pragma once
#include <cstddef>
#include <cstdint>

#include "image/section_structures.h"
#include "settings/basic_settings.h"
#include "settings/spin_ranges.h"

inline constexpr int temp_sensor_count = 4;
inline constexpr std::size_t temp_name_length = 20;
inline constexpr int temp_alarm_kinds = 3;        // "Temperatura wyższa od", "... niższa od", "Brak alarmu"
inline constexpr std::int8_t temp_no_alarm = 2;
inline constexpr int temp_option_items = 3;       // option bits 0..2; bits 3..7 are kept

// The ranges of the page's spins.
inline constexpr SpinRange temp_threshold_range{-55.0, 120.0, 0.5};
inline constexpr SpinRange temp_gradient_range{-100.0, 100.0, 0.5};
inline constexpr SpinRange temp_hysteresis_range{0.0, 20.0, 0.5};
inline constexpr SpinRange temp_offset_range{-5.0, 5.0, 0.5};
inline constexpr IntegerRange temp_interval_range{1, 1440, 1};   // minutes

// Sensor `number` (1..4) of a new configuration: its name from IDS_431 with the number,
// thresholds 99.0 and 0.0, gradient 10.0, hysteresis 1.0, no alarm for both kinds, interval 30,
// offset 0. The options and the notification blocks keep what they hold.
void temp_sensor_set_defaults(TempSensor& sensor, int number);
// The four sensors of temp_sensors.
void temp_sensors_set_defaults();

// The offset byte in degrees (units of 0.5), and degrees into the byte: twice the value,
// truncated toward zero, kept inside the byte's range.
double temp_offset_degrees(std::int8_t units);
std::int8_t temp_offset_units(double degrees);

// Items 0..2 of temp_options keep bits 0..2 of byte 42; bits 3..7 are the panel's.
extern const std::span<const OptionBit> temp_sensor_option_bits;
