// basic_settings.h - the rules of the basic settings pages that need no window: the defaults of
// a new configuration, where each option check box keeps its bit, and the SMS-centre lookup.
// Engine code, no Qt; pure functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "image/section_structures.h"
#include "settings/sms_centres.h"

// The defaults of a new configuration in TEST, COUNT, TIMES and OPT (OPT cleared first, the PIN
// empty). The bytes of TEST, COUNT and TIMES that have no default keep theirs.
void fill_basic_defaults(TestSettings& test, CounterSettings& counter, TimeSettings& time,
                         GeneralOptions& options);

// A check box (or a check-list item) that keeps one bit of a section byte.
struct OptionBit {
    const char* control;      // object name; for a check-list item the list's name
    std::size_t byte;         // offset inside the section
    int bit;
    int item = -1;            // index of the item in the check list, -1 for a check box
};

// A check box that shows a 0/1 byte of a section: a non-zero byte ticks it, the store writes 1
// or 0.
struct FlagByte {
    const char* control;      // object name
    std::size_t byte;         // offset inside the section
};

// OPT bytes 13, 14 and 15 (without env_akutest and the radio group pircommlost).
extern const std::span<const OptionBit> general_option_bits;
// OPT byte 121 and the SD-card triggers in byte 124.
extern const std::span<const OptionBit> photo_option_bits;
// TEST bytes 30 and 31 (byte 30 bit 1 is a copy of byte 31 bit 1).
extern const std::span<const OptionBit> status_message_bits;

constexpr std::size_t pircommlost_byte = 15;
constexpr int pircommlost_bit = 3;

void set_bit(std::uint8_t& byte, int bit, bool on);
bool bit_set(std::uint8_t byte, int bit);

// After the status-message boxes are stored: byte 30 bit 1 := byte 31 bit 1.
void mirror_zone_state_bit(TestSettings& test);

// Which item of the SMS-centre combo shows the number: -1 for none (an empty number), an item
// index, or nothing to leave the combo as it is (no entry has the number, or its entry has no
// item). Only entries below min(count, capacity) are searched.
std::optional<int> sms_centre_item_for(const SmsCentreTable& table, std::string_view number);
