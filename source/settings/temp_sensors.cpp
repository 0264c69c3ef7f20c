// temp_sensors.cpp - defaults, offset conversion and option bits of the temperature sensors.
// Engine code, no Qt.
#include "settings/temp_sensors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "image/text_field.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

namespace {

// One entry per list item, item i mapping to bit i of byte 42; bits 3..7 have no entry, so nothing
// here writes them.
constexpr std::array option_bits{
    OptionBit{"temp_options", 42, 0, 0},
    OptionBit{"temp_options", 42, 1, 1},
    OptionBit{"temp_options", 42, 2, 2},
};

constexpr float default_threshold1 = 99.0F;
constexpr float default_threshold2 = 0.0F;
constexpr float default_gradient = 10.0F;
constexpr float default_hysteresis = 1.0F;
constexpr std::uint16_t default_interval = 30;

} // namespace

const std::span<const OptionBit> temp_sensor_option_bits{option_bits};

// Only the fields below are written, so calling this on a loaded sensor leaves its options and
// notification blocks as they were.
void temp_sensor_set_defaults(TempSensor& sensor, int number)
{
    // The number is put in as text: a translation's placeholder is never a format.
    text_to_field(fill_text(text("IDS_431"), {std::to_string(number)}), sensor.name);
    sensor.threshold1 = default_threshold1;
    sensor.threshold2 = default_threshold2;
    sensor.gradient_alarm = default_gradient;
    sensor.hysteresis = default_hysteresis;
    sensor.alarm1_kind = temp_no_alarm;
    sensor.alarm2_kind = temp_no_alarm;
    sensor.log_interval = default_interval;
    sensor.offset = 0;
}

void temp_sensors_set_defaults()
{
    // Array slot n gets number n + 1, so the names carry 1..4 rather than 0..3.
    for (int n = 0; n < temp_sensor_count; ++n) temp_sensor_set_defaults(temp_sensors[n], n + 1);
}

// Each unit is half a degree: -3 gives -1.5.
double temp_offset_degrees(std::int8_t units) { return units * 0.5; }

std::int8_t temp_offset_units(double degrees)
{
    // A NaN would pass through clamp unchanged and make the cast undefined, so it maps to 0.
    if (std::isnan(degrees)) return 0;
    // trunc goes toward zero: 1.3 degrees gives 2.6 and so 2 units, -1.3 gives -2, not -3.
    const double units = std::trunc(degrees * 2);
    // The clamp happens in double before the cast, so 100 degrees gives 127 instead of an
    // out-of-range conversion.
    return static_cast<std::int8_t>(std::clamp(units, double{std::numeric_limits<std::int8_t>::min()},
                                               double{std::numeric_limits<std::int8_t>::max()}));
}
