// basic_settings.cpp - defaults, option-bit tables and the SMS-centre lookup of the
// basic settings pages. Engine code, no Qt.
#include "settings/basic_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "image/text_field.h"

namespace {

// Control name, byte and bit of each option; options_new appears five times, once for each of its
// bits in bytes 13 and 14, told apart by the last number.
constexpr std::array general_bits{
    OptionBit{"no_sim_card", 13, 0},
    OptionBit{"options_new", 13, 2, 2},
    OptionBit{"options_new", 13, 3, 0},
    OptionBit{"options_new", 13, 4, 4},
    OptionBit{"impulseline", 13, 5},
    OptionBit{"replysms", 13, 6},
    OptionBit{"sms_control_active_check", 13, 7},
    OptionBit{"listtelacess", 14, 1},
    OptionBit{"dontconfirmouts", 14, 2},
    OptionBit{"echo", 14, 3},
    OptionBit{"options_new", 14, 4, 1},
    OptionBit{"options_new", 14, 7, 3},
    OptionBit{"NTPsychro", 15, 0},
    OptionBit{"nomonitlownet", 15, 1},
    OptionBit{"nojamming", 15, 2},
    OptionBit{"sms_active", 15, 4},
    OptionBit{"call_active", 15, 5},
    OptionBit{"winter_summerchange", 15, 6},
    OptionBit{"plc_nofailnode", 15, 7},
};

// The options kept in bytes 121 and 124.
constexpr std::array photo_bits{
    OptionBit{"smswhenfailmms", 121, 0},
    OptionBit{"sd_triggers_0", 124, 0},
    OptionBit{"sd_triggers_1", 124, 1},
    OptionBit{"sd_triggers_2", 124, 2},
    OptionBit{"sd_triggers_3", 124, 3},
    OptionBit{"sd_triggers_4", 124, 4},
};

// Options kept in bytes 30 and 31; bit 1 of byte 30 has no entry.
constexpr std::array status_bits{
    OptionBit{"add_stat", 30, 0},
    OptionBit{"add_t1", 30, 2},
    OptionBit{"add_t2", 30, 3},
    OptionBit{"add_t3", 30, 4},
    OptionBit{"add_t4", 30, 5},
    OptionBit{"add_ai", 30, 6},
    OptionBit{"add_inp", 30, 7},
    OptionBit{"add_out", 31, 0},
    OptionBit{"add_alarms1", 31, 1},
    OptionBit{"add_alarms2", 31, 2},
    OptionBit{"add_alarms3", 31, 3},
    OptionBit{"add_alarms4", 31, 4},
};

constexpr int zone_state_bit = 1;

} // namespace

const std::span<const OptionBit> general_option_bits{general_bits};
const std::span<const OptionBit> photo_option_bits{photo_bits};
const std::span<const OptionBit> status_message_bits{status_bits};

void fill_basic_defaults(TestSettings& test, CounterSettings& counter, TimeSettings& time,
                         GeneralOptions& options)
{
    // Only options is cleared first; test, counter and time keep any field not set below.
    std::memset(&options, 0, sizeof options);
    options.pin[0] = '\0';

    test.test_type = 0;
    test.send_mode = 0;
    test.hour = 24;
    test.minute = 0;
    test.recipients = 1;
    test.cameras = 0;
    test.hidden_28 = 5;
    text_to_field("System ok", test.text);
    test.first_input = 1;
    test.first_output = 1;
    test.last_input = 8;
    test.last_output = 8;

    counter.sms = 40;
    counter.hidden_1 = 10;
    counter.mms = 10;
    counter.calls = 40;
    counter.email = 100;
    counter.dial_queues = 1;
    counter.hidden_7 = 3;
    counter.hidden_8 = 2;

    time.ringing = 20;
    time.clip = 0;
    time.sms_wait = 15;
    time.mms_wait = 120;
    time.hidden_5 = 0;

    options.violation_count = 3;
    options.violation_reset = 30;
    set_bit(options.bits_a, 4, false);
    set_bit(options.bits_a, 5, false);
    set_bit(options.bits_a, 6, true);
    set_bit(options.bits_a, 7, true);
    options.call_reaction = 0;
    options.call_delay = 0;
    options.clock_correction = 0;
    set_bit(options.bits_b, 0, false);
    options.hidden_18 = 1;
    set_bit(options.bits_c, 4, true);
    set_bit(options.bits_c, 5, true);
    set_bit(options.bits_c, 0, false);
    options.gmt_offset = 1;
    options.hidden_7 = 0;
}

void set_bit(std::uint8_t& byte, int bit, bool on)
{
    // E.g. bit 4 gives mask 0x10; on sets it with OR, off clears it with AND of the complement,
    // and the other bits stay.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

// Shifts the bit down and masks it, so the result is true only when that one bit is 1.
bool bit_set(std::uint8_t byte, int bit) { return (byte >> bit) & 1u; }

void mirror_zone_state_bit(TestSettings& test)
{
    // Copies bit 1 of status_b into status_a; the other bits of status_a stay.
    set_bit(test.status_a, zone_state_bit, bit_set(test.status_b, zone_state_bit));
}

std::optional<int> sms_centre_item_for(const SmsCentreTable& table, std::string_view number)
{
    // An empty number gives item -1, not an empty result.
    if (number.empty()) return -1;
    // The search covers count entries, clamped: a negative count searches none, and a count past
    // the array stops at its size.
    const std::size_t searched = std::min<std::size_t>(static_cast<std::size_t>(std::max(table.count, 0)),
                                                       table.entries.size());
    for (std::size_t entry = 0; entry < searched; ++entry) {
        // Only the first entry with that number decides: the index of the first item that refers
        // to it, or nothing when no item does; later entries with the same number are not tried.
        if (table.entries[entry].number != number) continue;
        for (std::size_t item = 0; item < table.items.size(); ++item)
            if (table.items[item].entry == static_cast<int>(entry)) return static_cast<int>(item);
        return std::nullopt;
    }
    return std::nullopt;
}
