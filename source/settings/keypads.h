// keypads.h - the rules of the touch keypads' page without windows: their defaults and the
// completion of an empty record, the zone rows, the check-list masks, the display list, the name
// and general-option copies, and the keypad request. Engine code, window thread only; no Qt.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "image/section_structures.h"

inline constexpr int keypad_option_rows = 16;      // LCDoptions rows 3..18, bytes 24..39
inline constexpr int keypad_first_option_row = 3;
inline constexpr int keypad_input_items = 48;
inline constexpr int keypad_output_items = 32;
inline constexpr int keypad_temp_items = 4;
inline constexpr std::uint16_t keypad_fixed_value = 250;   // bytes 64 and 66 at every store
inline constexpr int keypad_tamper_no_signal = 4;          // "Brak sygnalizacji"

// When clear, all four records are zeroed first; then each is completed as below.
void default_keypad_settings(bool clear);
// The record a keypad k shows when its byte 72 is 0: inputs 1..48 all shown, its own zone in
// bytes 61 and 62, option bytes 24, 25, 26 and 28 ticked.
bool keypad_needs_completion(const KeypadSettings& keypad);
void complete_keypad_settings(int k, KeypadSettings& keypad);

// The check boxes of lcdstrefy: row 1 quick arming (byte 60), row 2 entry and exit times
// (byte 62), row 3 zone state (byte 61); column z - 1 is zone z, bit z - 1 of its byte.
using KeypadZoneTicks = std::array<std::array<bool, 4>, 3>;
KeypadZoneTicks keypad_zone_ticks(const KeypadSettings& keypad);
void store_keypad_zone_ticks(const KeypadZoneTicks& ticks, KeypadSettings& keypad);

// Bit j = item j ticked, for every item of the list (at most 64); bits past the items are
// ignored when shown and cleared when stored.
std::uint64_t checklist_to_mask(std::span<const bool> ticks);
std::vector<bool> mask_to_checklist(std::uint64_t mask, std::size_t items);

// The dual list inputs_list: the shown inputs and the others, entries as stored (a value outside
// 1..48 or a duplicate stays). The count is clamped to 0..48 when shown.
struct KeypadDisplayList {
    std::vector<std::uint8_t> shown;
    std::vector<std::uint8_t> hidden;
};
KeypadDisplayList keypad_display_list(const KeypadSettings& keypad);
// Byte 120 := the shown entries' number; bytes 72.. := the shown, then the hidden entries (48 at
// most; bytes past the entries keep theirs).
void store_keypad_display_list(const KeypadDisplayList& list, KeypadSettings& keypad);

// The display copies: input, output and zone names, the analog input's name and unit. Each copy
// takes at most its slot less one byte and ends with a NUL, whatever its source holds.
void copy_keypad_names(KeypadSettings& keypad);
// General options bytes 72 + 12k and 74 + 12k := the keypad's option bytes 27 and 28.
void copy_keypad_general_options(int k, const KeypadSettings& keypad);
// The collect's refresh of every keypad's copies, after the shown keypad is stored.
void refresh_keypad_copies();

// The request data of command 43: byte 0 = 1 restart the keypads, 2 the address-selection
// screen; bytes 1..31 zero.
inline constexpr std::uint8_t keypad_restart = 1;
inline constexpr std::uint8_t keypad_address_screen = 2;
using KeypadRequest = std::array<std::uint8_t, 32>;
extern KeypadRequest keypad_request;
void set_keypad_request(std::uint8_t kind);
