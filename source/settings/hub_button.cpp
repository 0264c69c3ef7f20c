// hub_button.cpp - a remote-control button's record and its controls.
#include "settings/hub_button.h"

#include <span>

#include "image/text_field.h"

namespace {

constexpr std::uint8_t nibble = 0x0F;
constexpr int zone_shift = 4;

// A value below the item count is that item's index; otherwise there is no selection. For example,
// 12 with 10 items gives nullopt.
std::optional<int> item_of(unsigned value, int items)
{
    return value < static_cast<unsigned>(items) ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
}

// No item becomes -1 & 0x0F = 15. An index of 16 or more keeps only its low four bits.
std::uint8_t nibble_of(std::optional<int> item) { return static_cast<std::uint8_t>((item ? *item : -1) & nibble); }

// Passes the whole array, so the text ends at the first NUL or at the field's end when no NUL is
// present.
template <std::size_t Size>
std::string text_of(const char (&field)[Size])
{
    return field_text(std::span<const char>(field, Size));
}

} // namespace

// Function 2 and zone 5 give 0x52; with neither selected the byte is 0xFF.
std::uint8_t function_zone_byte(std::optional<int> function, std::optional<int> zone)
{
    return static_cast<std::uint8_t>(nibble_of(function) | nibble_of(zone) << zone_shift);
}

// Splits the byte back into two nibbles, each checked against its own list, so 15 shows no
// selection unless a list has 16 items.
FunctionZoneItems function_zone_items(std::uint8_t byte, int function_items, int zone_items)
{
    return {item_of(byte & nibble, function_items), item_of(byte >> zone_shift & nibble, zone_items)};
}

RadioButtonView hub_button_view(const HubButton& button, int function_items, int zone_items)
{
    RadioButtonView view;
    const FunctionZoneItems items = function_zone_items(button.function_zone, function_items, zone_items);
    view.function = items.function;
    view.zone = items.zone;
    view.add_number = button.add_number != 0;
    view.sms_on = text_of(button.sms_on);
    view.sms_off = text_of(button.sms_off);
    return view;
}

// add_number is stored as 1 or 0, and both texts are cut to hub_button_sms_length characters.
void read_hub_button(const RadioButtonView& cells, HubButton& button)
{
    button.function_zone = function_zone_byte(cells.function, cells.zone);
    button.add_number = cells.add_number ? 1 : 0;
    text_to_field(cells.sms_on, button.sms_on, hub_button_sms_length);
    text_to_field(cells.sms_off, button.sms_off, hub_button_sms_length);
}
