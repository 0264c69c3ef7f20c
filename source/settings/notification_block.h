// notification_block.h - the rules between a NotificationBlock and the cells that show it: the
// recipients, the TCP code, the voice-message sequence, the options and the photo steps. Any
// thread; no Qt. The grids copy NotificationCells in and out; the text at 4 goes between its
// cell and the field as every grid text does (field_qstring, grid_cell_to_field).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "image/basic_sections.h"

inline constexpr int notification_kinds = 4;          // SMS, call, MMS, e-mail: bytes 0..3
inline constexpr int notification_recipients = 8;     // phone-book entries 1..8
inline constexpr int notification_text_length = 30;   // characters of the text at 4
inline constexpr int photo_steps = 4;
inline constexpr int camera_channel_items = 5;        // none, channels 1..4
inline constexpr int photo_time_maximum = 250;        // what the time editor offers
inline constexpr std::uint8_t channel_not_an_item = 255;
inline constexpr int no_channel_item = -1;            // a channel byte that names no item

inline constexpr std::uint32_t option_photos = 1u << 0;   // photo sequence with MMS / e-mail
inline constexpr std::uint32_t option_flash = 1u << 1;    // flash SMS
inline constexpr std::uint32_t option_state = 1u << 2;    // state report attached

// What the three grids show of one block. Texts are UTF-8 except the TCP code, whose two
// characters are stored as the low byte of each UTF-16 unit.
struct NotificationCells {
    std::array<std::array<bool, notification_recipients>, notification_kinds> recipients{};
    std::u16string tcp_code;
    std::string voice;                          // as shown: "1,2,m"
    bool photos_attached = false;
    bool flash_sms = false;
    bool state_report = false;
    std::array<std::string, photo_steps> times; // cell texts
    std::array<int, photo_steps> channels{};    // item of camera_channels, or no_channel_item
};

// The voice field's characters up to its first 0 (at most 5), separated by commas.
std::string sequence_to_text(std::span<const char, 5> field);

// Clears the field, then keeps the text's characters "0"-"9", "a"-"f", "m" and "<" (upper case
// lowered) in order, at most five; everything else, the commas included, is skipped. The whole
// text is scanned, so "1, 2, 3, 4, 5" keeps all five.
void sequence_from_text(std::string_view text, std::span<char, 5> field);

// The integer of a time cell: blanks trimmed, decimal digits; empty, negative or other text
// gives 0, and a number above 255 gives 255.
std::uint8_t photo_time_from_text(std::string_view text);

NotificationCells notification_block_to_cells(const NotificationBlock& block);

// Stores every field the cells show. Bytes 40, 51 and 56..59 are never written, and the option
// bits 3..31 are cleared.
void notification_block_from_cells(const NotificationCells& cells, NotificationBlock& block);

// After the intercom's notification was edited, OK or not, bytes 64 and 65 of the section
// (56 and 57 of its block) are set to these; files and the panel rely on them.
inline constexpr std::uint8_t intercom_marker_64 = 107;
inline constexpr std::uint8_t intercom_marker_65 = 60;
void mark_intercom_notification(IntercomSettings& intercom);
