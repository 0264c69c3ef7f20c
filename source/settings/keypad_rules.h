// keypad_rules.h - which keypad a module caption names, the keypad whose page is shown, its
// shown inputs and its tamper zone (kept in the module tables, not in its section).
// Engine code, window thread only; no Qt.
#pragma once
#include <cstdint>
#include <string_view>

#include "image/section_structures.h"

inline constexpr int keypad_count = 4;

// The keypad (0..3) whose settings the keypad page shows; read by the keypad status view.
extern int current_keypad;

// 0..3 for a caption containing "QMV:1".."QMV:4", tried in that order (the first found wins);
// -1 for any other caption, the empty one included.
int parse_keypad_tag(std::string_view caption);

// Inputs 1..48 in order, all 48 shown.
void show_all_keypad_inputs(KeypadSettings& keypad);

// Keypad k's tamper zone: byte 2 of slot k + 1, 0..3 zones 1 to 4, 4 none. The stored table is
// the configuration, so reads come from it and writes go to both tables. -1 (and no write) for
// a keypad outside 0..3.
int keypad_tamper_zone(int keypad);
void set_keypad_tamper_zone(int keypad, std::uint8_t zone);
