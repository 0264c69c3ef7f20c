// keypad_rules.cpp - keypad captions, shown inputs and tamper zones.
#include "settings/keypad_rules.h"

#include <array>

#include "platform/window_thread.h"

// Starts at keypad 0; the tamper-zone functions in this file take their keypad as a parameter
// rather than reading this.
int current_keypad = 0;

namespace {

constexpr std::array<std::string_view, keypad_count> keypad_tags = {"QMV:1", "QMV:2", "QMV:3", "QMV:4"};

bool is_keypad(int keypad) { return keypad >= 0 && keypad < keypad_count; }

} // namespace

int parse_keypad_tag(std::string_view caption)
{
    // The tags are tried in order 1..4, so a caption holding several gives the lowest. For
    // example, "A QMV:3 QMV:2" gives 1.
    for (int k = 0; k < keypad_count; ++k)
        if (caption.find(keypad_tags[k]) != std::string_view::npos) return k;
    return -1;
}

void show_all_keypad_inputs(KeypadSettings& keypad)
{
    // Entry i holds input i + 1, so the array reads 1, 2, 3, and so on up to its length.
    for (std::size_t i = 0; i < std::size(keypad.shown_inputs); ++i)
        keypad.shown_inputs[i] = static_cast<std::uint8_t>(i + 1);
    keypad.shown_input_count = static_cast<std::int8_t>(std::size(keypad.shown_inputs));
}

int keypad_tamper_zone(int keypad)
{
    if (!is_keypad(keypad)) return -1;
    // Keypad k lives in slot k + 1, so keypad 0 reads entry 1 and slot 0 is never touched here.
    return stored_module_table.entries[keypad + 1].tamper_zone;
}

void set_keypad_tamper_zone(int keypad, std::uint8_t zone)
{
    require_window_thread("keypad tamper zone written");
    if (!is_keypad(keypad)) return;
    stored_module_table.entries[keypad + 1].tamper_zone = zone;
    module_table.entries[keypad + 1].tamper_zone = zone;
}
