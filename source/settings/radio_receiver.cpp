// radio_receiver.cpp - the radio receiver's record and request.
#include "settings/radio_receiver.h"

#include <span>

#include "image/text_field.h"

// Zero-initialised at start. Each request type overwrites only its own bytes, so the others keep
// whatever an earlier call left.
RadioReceiverRequest radio_receiver_request{};

namespace {

template <std::size_t Size>
std::string text_of(const char (&field)[Size])
{
    // Passes the whole array, including any bytes after a 0, with its length taken from the array
    // type.
    return field_text(std::span<const char>(field, Size));
}

} // namespace

RadioReceiverForm radio_receiver_form(const RadioReceiverSettings& record)
{
    RadioReceiverForm view;
    for (int b = 0; b < radio_button_count; ++b)
        view.buttons[b] = hub_button_view(record.buttons[b], radio_function_items, radio_zone_items);
    // Checkbox j shows bit j of send_mask, j 0 to 7; storing rebuilds the mask from zero, so no
    // other bit survives.
    for (int j = 0; j < radio_send_items; ++j) view.send_to[j] = (record.send_mask >> j & 1u) != 0;
    view.low_battery_number = record.low_battery_number != 0;
    view.low_battery_sms = text_of(record.low_battery_sms);
    return view;
}

void read_radio_receiver(const RadioReceiverForm& cells, RadioReceiverSettings& record)
{
    for (int b = 0; b < radio_button_count; ++b) read_hub_button(cells.buttons[b], record.buttons[b]);
    std::uint8_t mask = 0;
    for (int j = 0; j < radio_send_items; ++j)
        if (cells.send_to[j]) mask = static_cast<std::uint8_t>(mask | 1u << j);
    record.send_mask = mask;
    // Any non-zero byte shows as checked, and storing writes 1, so a stored 2 becomes 1 after a
    // round trip.
    record.low_battery_number = cells.low_battery_number ? 1 : 0;
    text_to_field(cells.low_battery_sms, record.low_battery_sms, low_battery_sms_length);
}

void set_radio_receiver_request(std::uint8_t type, int pilot, const std::array<RadioOutputSetting, radio_output_count>& outputs)
{
    radio_receiver_request[0] = type;
    // Pilot numbers 1 to 40 are stored as 0 to 39.
    if (type == radio_delete_pilot) radio_receiver_request[1] = static_cast<std::uint8_t>(pilot - 1);
    if (type == radio_output_settings)
        for (int o = 0; o < radio_output_count; ++o) {
            // Output o fills bytes 1 + 2o and 2 + 2o, so output 3 uses bytes 7 and 8. Byte 9 is
            // never written, and types 1 and 3 write byte 0 only.
            radio_receiver_request[1 + 2 * o] = static_cast<std::uint8_t>(outputs[o].mode_item + 1);
            radio_receiver_request[2 + 2 * o] = static_cast<std::uint8_t>(outputs[o].seconds);
        }
}
