// io_records.h - the rules of the pages "Wejścia" and "Wyjścia" without windows: the records'
// defaults, the record shown and the input clipboard, and what the two grids show of a record
// and store back from their cells. Engine code, window thread only; no Qt. The pages copy these
// views into their cells and the notification blocks through the notification grids.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/section_structures.h"

inline constexpr int input_record_count = 48;
inline constexpr int output_record_count = 32;
inline constexpr std::size_t io_name_length = 20;    // names and SMS texts
inline constexpr std::size_t dtmf_code_length = 4;

// The option lists' sizes; an index outside them shows unknown_item_text.
inline constexpr int input_wiring_items = 7;
inline constexpr int input_reaction_items = 11;
inline constexpr int output_polarity_items = 2;
inline constexpr int output_mode_items = 2;
inline constexpr std::string_view unknown_item_text = "????";

inline constexpr std::uint8_t wiring_triggered_by_output = 5;
inline constexpr std::uint16_t reaction_info = 0;
inline constexpr std::uint8_t unknown_input_index = 255;   // a list cell that shows no item
inline constexpr std::uint32_t input_option_rows_mask = 0x01FF;   // bits 0..8, rows 9..17
inline constexpr std::uint32_t option_not_logged = 1u << 9;      // row 18, only with "Info"
inline constexpr std::uint32_t output_sources_mask = 0x3FFFF;    // bits 0..17, newoutcheck
inline constexpr std::uint16_t clip_mask_bits = 0x01FF;          // bits 0..8, telclip
inline constexpr int output_source_items = 18;
inline constexpr int clip_items = 9;

// Rows of the grid wejscianew (column 1 holds the values).
enum InputRow : int {
    input_row_place = 0, input_row_name = 1, input_row_wiring = 2, input_row_reaction = 3,
    input_row_sensitivity = 4, input_row_quiet = 5, input_row_violation = 6, input_row_delay = 7,
    input_row_block = 8, input_row_first_option = 9, input_row_not_logged = 18,
};
inline constexpr int input_rows_without_info = 18;   // rows 0..17
inline constexpr int input_rows_with_info = 19;      // row 18 only while the reaction is "Info"
inline constexpr int input_option_rows = 9;

// Rows of the grid newwyjscia.
enum OutputRow : int {
    output_row_place = 0, output_row_name = 1, output_row_polarity = 2, output_row_mode = 3,
    output_row_time = 4, output_row_sms_on = 5, output_row_sms_off = 6, output_row_code = 7,
    output_row_dtmf_on = 8, output_row_dtmf_off = 9, output_row_first_zone = 10,
};
inline constexpr int output_rows = 14;

// The record shown on each page, and the input clipboard, which outlives every configuration.
extern int current_input;    // 0..47
extern int current_output;   // 0..31
extern InputRecord input_clipboard;
extern bool input_clipboard_filled;   // a copy has been made; paste does nothing before

// Decimal texts in the C locale ("%u", "%hu").
std::string format_unsigned(std::uint32_t value);
std::string format_ushort(std::uint16_t value);

// Clears the record, then the defaults: "Wejscie %i" / "Wyjscie %i" (IDS_481 / IDS_482, the
// number i + 1), reaction "ZWYKŁA", 250 ms, zone 1; output time 360, zone 1, code required.
void input_record_set_defaults(int i, InputRecord& record);
void output_record_set_defaults(int i, OutputRecord& record);
void set_all_io_record_defaults();

// What wejscianew shows of an input (rows 1..18 of column 1).
struct InputView {
    std::string name;                     // UTF-8, up to the first NUL within the field
    std::optional<int> wiring;            // item index; none: "????"
    std::optional<int> reaction;
    std::array<std::string, 5> numbers;   // rows 4..8
    bool output_number = false;           // row 4 is "Numer wyjścia" (IDS_483), else IDS_484
    bool info_row = false;                // row 18 exists
    bool not_logged = false;              // its check
    std::array<bool, input_option_rows> options{};   // rows 9..17
};
InputView input_record_view(const InputRecord& record);

// The row 4 heading's text key.
std::string_view sensitivity_heading_key(bool output_number);

// The field of rows 4..8 as a number cell reads it: its width's maximum and its current value.
struct NumberField {
    std::uint32_t maximum;
    std::uint32_t current;
};
NumberField input_number_field(const InputRecord& record, int row);

// What the grid holds for a store.
struct InputCells {
    std::string name;
    std::optional<int> wiring;            // none for a cell that names no item
    std::optional<int> reaction;
    std::array<std::uint32_t, 5> numbers{};   // rows 4..8, each within its field's maximum
    std::array<bool, input_option_rows> options{};
    std::optional<bool> not_logged;       // none while row 18 does not exist
};
// Name (20), indexes (255 for none), numbers, option word cleared then bits 0..8 and, only
// with the reaction "Info" just stored, bit 9. The notification blocks stay as they are.
void read_input_record(const InputCells& cells, InputRecord& record);

// The value row 4 takes when the wiring is chosen: 1 for "Wyzwalana wyjściem", else at least
// 250. nullopt keeps the cell (a text that is no number is left as typed).
std::optional<std::uint32_t> sensitivity_after_wiring(int wiring, std::optional<std::uint32_t> shown);

// What newwyjscia, telclip and newoutcheck show of an output.
struct OutputView {
    std::string name;
    std::optional<int> polarity;
    std::optional<int> mode;
    std::string time;
    std::string sms_on, sms_off, dtmf_on, dtmf_off;
    bool code_required = false;
    std::array<bool, 4> zones{};          // ticked for any byte but 0
    std::array<bool, clip_items> clip{};
    std::array<bool, output_source_items> sources{};
};
OutputView output_record_view(const OutputRecord& record);

struct OutputCells {
    std::string name, sms_on, sms_off, dtmf_on, dtmf_off;
    std::optional<int> polarity;          // none: stored as 3
    std::optional<int> mode;
    std::uint32_t time = 0;
    bool code_required = false;
    std::array<bool, 4> zones{};
    std::array<bool, clip_items> clip{};
    std::array<bool, output_source_items> sources{};
};
inline constexpr std::uint32_t output_time_maximum = 0xFFFFFFFF;
// Texts cut to 20 and 4, byte 21's bits 0..3 from the indexes (bits 4..7 kept), zones 0/1,
// u16 98 := 0, CLIP bits 0..8 and sources bits 0..17 with the bits above cleared.
void read_output_record(const OutputCells& cells, OutputRecord& record);

// The node text of an input or output: "n. name" with n = index + 1.
std::string io_node_text(int index, std::string_view name);
// Row 0: the display name, "-> I" or "-> O" and the number; empty without a display name.
std::string io_place_text(const std::string& display_name, char kind, int index);
