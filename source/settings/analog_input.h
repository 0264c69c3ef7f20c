// analog_input.h - the rules of the analog-input page without windows: the defaults, the scale
// between the two physical values the page shows, the range and dial text of the gauge on the
// online page, the hysteresis check and the ranges of the page's spins. Engine code, window
// thread only; no Qt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "image/section_structures.h"
#include "settings/basic_settings.h"
#include "settings/spin_ranges.h"

inline constexpr std::size_t analog_name_length = 19;
inline constexpr std::size_t analog_unit_length = 4;
inline constexpr int analog_full_scale_mv = 10000;   // the input's top, 10 V
inline constexpr int analog_option_items = 3;        // option bits 0..2; bits 3..7 are kept

inline constexpr IntegerRange analog_level_range{0, 10000, 100};       // analog1_val, analog2_val
inline constexpr IntegerRange analog_gradient_range{0, 5000, 100};
inline constexpr IntegerRange analog_hysteresis_range{50, 5000, 100};
inline constexpr IntegerRange analog_delay_range{200, 60000, 100};
inline constexpr SpinRange analog_value_range{-1000000.0, 1000000.0, 1.0};   // y1_U and y2_U

// Items 0..2 of opcje_U keep bits 0..2 of byte 35; bit 1 is the scaling (analog_scaling_on).
extern const std::span<const OptionBit> analog_option_bits;

// A new configuration: all 224 bytes cleared, then scale 0.001, unit "V", high alarm 10000 mV,
// hysteresis 100 mV.
void analog_input_set_defaults(AnalogInput& record);

// The scale stored for the physical values at 0 mV and at 10000 mV: (at_10000 - at_0) / 10000,
// worked out in double and made a float once.
float analog_scale(double at_0mv, double at_10000mv);
// The physical value at 10000 mV that the page shows for a record: 10000 x scale + value at 0 mV.
double analog_value_at_full_scale(const AnalogInput& record);

// What the gauge on the online page spans and says: with scaling on, the smaller to the larger
// physical value and the unit; otherwise 0..10000 and IDS_0 "mV", the raw millivolts the status
// view then feeds it. Both values equal give a range of zero width.
struct AnalogGaugeSetting {
    double minimum;
    double maximum;
    std::string dial_text;
};
AnalogGaugeSetting analog_gauge_setting(bool scaling, double at_0mv, double at_10000mv, std::string_view unit);

// The status grid's caption of the analog row: IDS_323 "Wejście AI" + " [" + unit + "]".
std::string analog_row_caption(std::string_view unit);
// The same while the unit is typed: IDS_728 "Wejście AI [" + unit + "]".
std::string analog_row_caption_typed(std::string_view unit);

// The last check of a store: a high alarm below the hysteresis is raised to the hysteresis.
// True when it was raised.
bool raise_high_alarm_to_hysteresis(AnalogInput& record);
