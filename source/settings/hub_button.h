// hub_button.h - one remote-control button (HubButton) as its group of controls shows it, shared
// by the wireless hub's page and the radio receiver's page: function and zone as item indexes,
// the add-number box and the two SMS texts. Engine code, window thread only; no Qt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "image/section_structures.h"

inline constexpr std::size_t hub_button_sms_length = 30;

// A nibble outside its list shows no selection and is stored back as 15.
struct RadioButtonView {
    std::optional<int> function;
    std::optional<int> zone;
    bool add_number = false;
    std::string sms_on;
    std::string sms_off;
};

// The function in bits 0..3 and the zone in bits 4..7; no item is 15.
std::uint8_t function_zone_byte(std::optional<int> function, std::optional<int> zone);
struct FunctionZoneItems {
    std::optional<int> function;
    std::optional<int> zone;
};
FunctionZoneItems function_zone_items(std::uint8_t byte, int function_items, int zone_items);

// Texts up to their NUL or the field's end.
RadioButtonView hub_button_view(const HubButton& button, int function_items, int zone_items);
// Texts cut to 30 characters.
void read_hub_button(const RadioButtonView& cells, HubButton& button);
