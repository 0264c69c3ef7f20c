// analog_input.cpp - defaults, scale, gauge and hysteresis rules of the analog input AI.
// Engine code, no Qt.
#include "settings/analog_input.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/text_field.h"
#include "platform/texts.h"

namespace {

// Three option items, on bits 0..2 of byte 35; other bits of that byte are not in the table.
constexpr std::array option_bits{
    OptionBit{"opcje_U", 35, 0, 0},
    OptionBit{"opcje_U", 35, 1, 1},
    OptionBit{"opcje_U", 35, 2, 2},
};

constexpr float default_scale = 0.001F;
constexpr std::uint16_t default_high_alarm = 10000;
constexpr std::uint16_t default_hysteresis = 100;
// Multiplying by this divides by the 10000 mV full scale.
constexpr double scale_per_mv = 0.0001;   // 1 / analog_full_scale_mv

} // namespace

const std::span<const OptionBit> analog_option_bits{option_bits};

void analog_input_set_defaults(AnalogInput& record)
{
    // Every byte is cleared first, so fields not set below start at zero.
    std::memset(&record, 0, sizeof record);
    record.scale = default_scale;
    text_to_field("V", record.unit);
    record.high_alarm = default_high_alarm;
    record.hysteresis = default_hysteresis;
}

// Example: 0 at 0 mV and 10 at 10000 mV give 10 × 0.0001 = 0.001, the default scale.
float analog_scale(double at_0mv, double at_10000mv) { return static_cast<float>((at_10000mv - at_0mv) * scale_per_mv); }

double analog_value_at_full_scale(const AnalogInput& record)
{
    const double scale = record.scale;
    const double at_0mv = record.value_at_0mv;
    // The float scale is widened before the product; e.g. scale 0.001 and 2 at 0 mV give about 12.
    return analog_full_scale_mv * scale + at_0mv;
}

AnalogGaugeSetting analog_gauge_setting(bool scaling, double at_0mv, double at_10000mv, std::string_view unit)
{
    // With scaling off, both values and the unit are ignored.
    if (!scaling) return {0, analog_full_scale_mv, text("IDS_0")};
    // min and max let a falling scale, e.g. 10 at 0 mV and 0 at 10000 mV, still span 0..10.
    return {std::min(at_0mv, at_10000mv), std::max(at_0mv, at_10000mv), std::string(unit)};
}

std::string analog_row_caption(std::string_view unit) { return text("IDS_323") + " [" + std::string(unit) + "]"; }

std::string analog_row_caption_typed(std::string_view unit) { return text("IDS_728") + std::string(unit) + "]"; }

bool raise_high_alarm_to_hysteresis(AnalogInput& record)
{
    // A high alarm equal to the hysteresis is left as it is.
    if (record.high_alarm >= record.hysteresis) return false;
    record.high_alarm = record.hysteresis;
    return true;
}
