// radio_receiver.h - the rules of the radio receiver's page without windows: what its controls
// show of the record and store back, and the request of command 21. Engine code, window thread
// only; no Qt.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "image/section_structures.h"
#include "settings/hub_button.h"

inline constexpr int radio_function_items = 7;   // "brak funkcji" .. "panik głośny"
inline constexpr int radio_zone_items = 4;
inline constexpr int radio_send_items = 8;
inline constexpr int radio_button_count = 4;
inline constexpr std::size_t radio_sms_length = 30;
inline constexpr std::size_t low_battery_sms_length = 31;
inline constexpr int low_battery_typing_limit = 20;
inline constexpr int radio_output_count = 4;
inline constexpr int radio_output_mode_items = 4;   // "Wyłączone", "Monostabilne", "Bistabilne", "Real"
inline constexpr int radio_pilot_count = 40;

struct RadioReceiverForm {
    std::array<RadioButtonView, radio_button_count> buttons;
    std::array<bool, radio_send_items> send_to{};
    bool low_battery_number = false;
    std::string low_battery_sms;
};
RadioReceiverForm radio_receiver_form(const RadioReceiverSettings& record);
// The fields of the table; texts cut to 30 and 31 characters; the flags 0/1; reserved bytes kept.
void read_radio_receiver(const RadioReceiverForm& cells, RadioReceiverSettings& record);

// The request data of command 21. Bytes a type does not write keep their last values.
inline constexpr std::uint8_t radio_learn_pilot = 1;
inline constexpr std::uint8_t radio_delete_pilot = 2;
inline constexpr std::uint8_t radio_delete_all_pilots = 3;
inline constexpr std::uint8_t radio_output_settings = 4;
using RadioReceiverRequest = std::array<std::uint8_t, 10>;
extern RadioReceiverRequest radio_receiver_request;
struct RadioOutputSetting {
    int mode_item = 0;   // item of the output's mode combo
    int seconds = 1;
};
// Type 2 takes the pilot number 1..40 (byte 1 := n - 1), type 4 the four outputs (mode + 1, time).
void set_radio_receiver_request(std::uint8_t type, int pilot = 1,
                                const std::array<RadioOutputSetting, radio_output_count>& outputs = {});
