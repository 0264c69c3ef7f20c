// keypads.cpp - the keypad records' rules.
#include "settings/keypads.h"

#include <algorithm>
#include <cstring>

#include "settings/keypad_rules.h"

KeypadRequest keypad_request{};

namespace {

// These are indices into options, which starts at byte 24, so option_27 is options[3].
constexpr int option_24 = 0, option_25 = 1, option_26 = 2, option_27 = 3, option_28 = 4;
// These are offsets within keypad k's 12-byte entry of general_options.keypad_entries.
constexpr int general_copy_27 = 0;   // byte 72 + 12k
constexpr int general_copy_28 = 2;   // byte 74 + 12k

// At most Slot - 1 bytes of the source, up to its first NUL, then a NUL; the slot's other bytes stay.
template <std::size_t Slot, std::size_t Source>
void copy_bounded(char (&slot)[Slot], const char (&source)[Source])
{
    // The search stops after `most` bytes, so a source without a NUL is never overrun. At most
    // Slot - 1 bytes are copied, so the NUL always fits. For example, with Slot 16 and Source 40,
    // most = 15.
    constexpr std::size_t most = std::min(Slot - 1, Source);
    const char* end = std::find(source, source + most, '\0');
    const auto n = static_cast<std::size_t>(end - source);
    std::memcpy(slot, source, n);
    slot[n] = '\0';
}

// The row order matches keypad_zone_ticks: 0 quick arm, 1 time, 2 state; any other row falls to
// state.
std::uint8_t* zone_byte(KeypadSettings& keypad, int row)
{
    switch (row) {
    case 0: return &keypad.quick_arm_zones;
    case 1: return &keypad.time_zones;
    default: return &keypad.state_zones;
    }
}

} // namespace

// Completion writes input 1 into the first entry, so a 0 there marks a record never completed.
bool keypad_needs_completion(const KeypadSettings& keypad) { return keypad.shown_inputs[0] == 0; }

void complete_keypad_settings(int k, KeypadSettings& keypad)
{
    show_all_keypad_inputs(keypad);
    // Keypad k gets zone bit k, with k & 3 keeping the shift in 0..3. For example, k = 2 gives
    // 0b0100.
    const auto own_zone = static_cast<std::uint8_t>(1u << (k & 3));
    keypad.state_zones = own_zone;
    keypad.time_zones = own_zone;
    // Option 27 keeps its value; only these four are set to 1.
    for (const int option : {option_24, option_25, option_26, option_28}) keypad.options[option] = 1;
}

void default_keypad_settings(bool clear)
{
    // Without clear, completion rewrites only the shown inputs, their count, two zone bytes and
    // four options, and every other byte keeps its value.
    if (clear) std::memset(keypad_settings, 0, sizeof keypad_settings);
    for (int k = 0; k < keypad_count; ++k) complete_keypad_settings(k, keypad_settings[k]);
}

KeypadZoneTicks keypad_zone_ticks(const KeypadSettings& keypad)
{
    KeypadZoneTicks ticks{};
    const std::uint8_t bytes[3] = {keypad.quick_arm_zones, keypad.time_zones, keypad.state_zones};
    // Bit z of each byte becomes column z. For example, 0b0101 ticks zones 1 and 3.
    for (int row = 0; row < 3; ++row)
        for (int z = 0; z < 4; ++z) ticks[row][z] = (bytes[row] >> z & 1u) != 0;
    return ticks;
}

void store_keypad_zone_ticks(const KeypadZoneTicks& ticks, KeypadSettings& keypad)
{
    for (int row = 0; row < 3; ++row) {
        std::uint8_t byte = 0;
        // Walking z from 3 down puts zone 3 in bit 3 and zone 0 in bit 0, so a byte read by
        // keypad_zone_ticks comes back unchanged in its low four bits, and the high four bits end
        // as zero.
        for (int z = 3; z >= 0; --z) byte = static_cast<std::uint8_t>(byte << 1 | (ticks[row][z] ? 1 : 0));
        *zone_byte(keypad, row) = byte;
    }
}

std::uint64_t checklist_to_mask(std::span<const bool> ticks)
{
    std::uint64_t mask = 0;
    // Items from 64 on have no bit and are dropped.
    for (std::size_t j = 0; j < ticks.size() && j < 64; ++j)
        if (ticks[j]) mask |= std::uint64_t{1} << j;
    return mask;
}

std::vector<bool> mask_to_checklist(std::uint64_t mask, std::size_t items)
{
    std::vector<bool> ticks(items);
    // Items from 64 on stay unticked.
    for (std::size_t j = 0; j < items && j < 64; ++j) ticks[j] = (mask >> j & 1u) != 0;
    return ticks;
}

KeypadDisplayList keypad_display_list(const KeypadSettings& keypad)
{
    // The stored count is signed, so a negative value clamps to 0 and every entry is listed as
    // hidden.
    const int count = std::clamp<int>(keypad.shown_input_count, 0, keypad_input_items);
    KeypadDisplayList list;
    list.shown.assign(keypad.shown_inputs, keypad.shown_inputs + count);
    // The hidden list takes the rest of the 48 entries, so the two lists always hold 48 between
    // them.
    list.hidden.assign(keypad.shown_inputs + count, keypad.shown_inputs + keypad_input_items);
    return list;
}

void store_keypad_display_list(const KeypadDisplayList& list, KeypadSettings& keypad)
{
    std::vector<std::uint8_t> entries = list.shown;
    entries.insert(entries.end(), list.hidden.begin(), list.hidden.end());
    // Entries past 48 are cut; with fewer than 48, the tail bytes of shown_inputs keep their old
    // values.
    entries.resize(std::min<std::size_t>(entries.size(), keypad_input_items));
    std::copy(entries.begin(), entries.end(), keypad.shown_inputs);
    // The count is capped at 48 even when more shown entries were given, e.g. 50 shown gives 48.
    keypad.shown_input_count =
        static_cast<std::int8_t>(std::min<std::size_t>(list.shown.size(), keypad_input_items));
}

void copy_keypad_names(KeypadSettings& keypad)
{
    for (int i = 0; i < keypad_input_items; ++i) copy_bounded(keypad.input_names[i], input_records[i].name);
    for (int i = 0; i < keypad_output_items; ++i) copy_bounded(keypad.output_names[i], output_records[i].name);
    for (int z = 0; z < 4; ++z) copy_bounded(keypad.zone_names[z], zones[z].name);
    copy_bounded(keypad.analog_name, analog_input.name);
    copy_bounded(keypad.analog_unit, analog_input.unit);
}

void copy_keypad_general_options(int k, const KeypadSettings& keypad)
{
    // A keypad outside 0..3 writes nothing.
    if (k < 0 || k >= keypad_count) return;
    general_options.keypad_entries[k][general_copy_27] = keypad.options[option_27];
    general_options.keypad_entries[k][general_copy_28] = keypad.options[option_28];
}

void refresh_keypad_copies()
{
    for (int k = 0; k < keypad_count; ++k) {
        // Every record gets the names, not only the shown keypad's, so all four stay in step with
        // the input, output and zone records.
        copy_keypad_names(keypad_settings[k]);
        copy_keypad_general_options(k, keypad_settings[k]);
    }
}

void set_keypad_request(std::uint8_t kind)
{
    // The old request is cleared first, so bytes 1..31 are zero whatever kind was set before.
    keypad_request.fill(0);
    keypad_request[0] = kind;
}
