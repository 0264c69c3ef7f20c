// io_records.cpp - defaults, views and stores of the input and output records.
#include "settings/io_records.h"

#include <cstring>
#include <span>

#include "image/text_field.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

int current_input = 0;
int current_output = 0;
InputRecord input_clipboard{};
bool input_clipboard_filled = false;

namespace {

constexpr std::uint16_t default_reaction = 2;       // "ZWYKŁA"
constexpr std::uint32_t default_sensitivity = 250;  // ms
constexpr std::uint32_t default_options = 1;        // zone 1
constexpr std::uint32_t default_on_time = 360;
constexpr std::uint32_t lowest_sensitivity = 250;
constexpr std::uint8_t two_bits = 0x03;
constexpr int mode_shift = 2;

std::optional<int> item_of(unsigned index, int items)
{
    return index < static_cast<unsigned>(items) ? std::optional<int>(static_cast<int>(index)) : std::nullopt;
}

template <std::size_t Size>
std::string text_of(const char (&field)[Size])
{
    // Passes the field's whole size, so field_text has a bound even when the field holds no NUL.
    return field_text(std::span<const char>(field, Size));
}

} // namespace

std::string format_unsigned(std::uint32_t value) { return std::to_string(value); }
std::string format_ushort(std::uint16_t value) { return std::to_string(value); }

void input_record_set_defaults(int i, InputRecord& record)
{
    // Zeroing first clears every field the defaults do not set, including the wiring (0), the
    // timers and the notification blocks.
    std::memset(&record, 0, sizeof record);
    // The name is IDS_481 filled with the 1-based number (i = 0 fills in "1"), cut to 20 bytes.
    text_to_field(fill_text(text("IDS_481"), {std::to_string(i + 1)}), record.name, io_name_length);
    record.reaction = default_reaction;
    record.sensitivity = default_sensitivity;
    record.options = default_options;
}

void output_record_set_defaults(int i, OutputRecord& record)
{
    std::memset(&record, 0, sizeof record);
    text_to_field(fill_text(text("IDS_482"), {std::to_string(i + 1)}), record.name, io_name_length);
    record.on_time = default_on_time;
    // Only zone 1 is ticked; zones 2..4 stay 0 from the memset.
    record.zones[0] = 1;
    record.code_required = 1;
}

void set_all_io_record_defaults()
{
    // Inputs 0..47, then outputs 0..31, each numbered from its own index.
    for (int i = 0; i < input_record_count; ++i) input_record_set_defaults(i, input_records[i]);
    for (int i = 0; i < output_record_count; ++i) output_record_set_defaults(i, output_records[i]);
}

InputView input_record_view(const InputRecord& record)
{
    InputView view;
    view.name = text_of(record.name);
    view.wiring = item_of(record.wiring, input_wiring_items);
    view.reaction = item_of(record.reaction, input_reaction_items);
    view.numbers = {format_unsigned(record.sensitivity), format_ushort(record.max_quiet_time),
                    format_ushort(record.max_violation_time), format_ushort(record.entry_delay),
                    format_ushort(record.block_time)};
    // Wiring 5 (triggered by an output) turns row 4 into an output number instead of a
    // sensitivity; the heading follows through sensitivity_heading_key.
    view.output_number = record.wiring == wiring_triggered_by_output;
    view.info_row = record.reaction == reaction_info;
    // Bit 9 is read whatever the reaction, but its row exists only while info_row is true.
    view.not_logged = (record.options & option_not_logged) != 0;
    // Bit k ticks option row 9 + k; for example, options 0x0005 tick rows 9 and 11.
    for (int k = 0; k < input_option_rows; ++k) view.options[k] = (record.options >> k & 1u) != 0;
    return view;
}

std::string_view sensitivity_heading_key(bool output_number) { return output_number ? "IDS_483" : "IDS_484"; }

NumberField input_number_field(const InputRecord& record, int row)
{
    constexpr std::uint32_t u16 = 0xFFFF;
    switch (row) {
    // Sensitivity is a 32-bit field and rows 5..8 are 16-bit. Any other row gives maximum 0 and
    // value 0.
    case input_row_sensitivity: return {0xFFFFFFFF, record.sensitivity};
    case input_row_quiet: return {u16, record.max_quiet_time};
    case input_row_violation: return {u16, record.max_violation_time};
    case input_row_delay: return {u16, record.entry_delay};
    case input_row_block: return {u16, record.block_time};
    default: return {0, 0};
    }
}

void read_input_record(const InputCells& cells, InputRecord& record)
{
    text_to_field(cells.name, record.name, io_name_length);
    record.wiring = cells.wiring ? static_cast<std::uint8_t>(*cells.wiring) : unknown_input_index;
    record.reaction = cells.reaction ? static_cast<std::uint16_t>(*cells.reaction) : unknown_input_index;
    record.sensitivity = cells.numbers[0];
    // InputCells keeps each number within its field's maximum, so these casts to 16 bits lose
    // nothing.
    record.max_quiet_time = static_cast<std::uint16_t>(cells.numbers[1]);
    record.max_violation_time = static_cast<std::uint16_t>(cells.numbers[2]);
    record.entry_delay = static_cast<std::uint16_t>(cells.numbers[3]);
    record.block_time = static_cast<std::uint16_t>(cells.numbers[4]);
    // The option word starts from zero, so any stored bits above bit 9 are dropped on every store.
    std::uint32_t options = 0;
    for (int k = 0; k < input_option_rows; ++k)
        if (cells.options[k]) options |= 1u << k;
    // The check tests the reaction stored just above, so a not-logged tick survives only when the
    // new reaction is "Info" (0).
    if (record.reaction == reaction_info && cells.not_logged.value_or(false)) options |= option_not_logged;
    record.options = options;
}

std::optional<std::uint32_t> sensitivity_after_wiring(int wiring, std::optional<std::uint32_t> shown)
{
    // Wiring 5 gives 1 whatever was shown. Otherwise 100 becomes 250, 400 stays 400, and a missing
    // number returns nullopt.
    if (wiring == wiring_triggered_by_output) return 1;
    if (!shown) return std::nullopt;
    return *shown < lowest_sensitivity ? lowest_sensitivity : *shown;
}

OutputView output_record_view(const OutputRecord& record)
{
    OutputView view;
    view.name = text_of(record.name);
    view.polarity = item_of(record.kind & two_bits, output_polarity_items);
    view.mode = item_of(record.kind >> mode_shift & two_bits, output_mode_items);
    view.time = format_unsigned(record.on_time);
    view.sms_on = text_of(record.sms_on);
    view.sms_off = text_of(record.sms_off);
    view.dtmf_on = text_of(record.dtmf_on);
    view.dtmf_off = text_of(record.dtmf_off);
    view.code_required = record.code_required != 0;
    // Any non-zero byte ticks its zone.
    for (int z = 0; z < 4; ++z) view.zones[z] = record.zones[z] != 0;
    for (int k = 0; k < clip_items; ++k) view.clip[k] = (record.clip_mask >> k & 1u) != 0;
    for (int k = 0; k < output_source_items; ++k) view.sources[k] = (record.sources >> k & 1u) != 0;
    return view;
}

void read_output_record(const OutputCells& cells, OutputRecord& record)
{
    text_to_field(cells.name, record.name, io_name_length);
    const auto bits = [](std::optional<int> index) {
        // An empty index becomes -1, whose low two bits are 3.
        return static_cast<std::uint8_t>((index ? *index : -1) & two_bits);   // none gives 3
    };
    // The high nibble is kept: kind 0xA0 with polarity 1 and mode 0 becomes 0xA1, and no polarity
    // and no mode give 0xAF.
    record.kind = static_cast<std::uint8_t>((record.kind & 0xF0) | bits(cells.polarity)
                                            | bits(cells.mode) << mode_shift);
    record.on_time = cells.time;
    text_to_field(cells.sms_on, record.sms_on, io_name_length);
    text_to_field(cells.sms_off, record.sms_off, io_name_length);
    text_to_field(cells.dtmf_on, record.dtmf_on, dtmf_code_length);
    text_to_field(cells.dtmf_off, record.dtmf_off, dtmf_code_length);
    record.code_required = cells.code_required ? 1 : 0;
    for (int z = 0; z < 4; ++z) record.zones[z] = cells.zones[z] ? 1 : 0;
    // value_98 is cleared on every store.
    record.value_98 = 0;
    std::uint16_t clip = 0;
    for (int k = 0; k < clip_items; ++k)
        if (cells.clip[k]) clip = static_cast<std::uint16_t>(clip | 1u << k);
    // Only bits 0..8 can be set, so any stored CLIP bits above them are cleared.
    record.clip_mask = clip;
    std::uint32_t sources = 0;
    for (int k = 0; k < output_source_items; ++k)
        if (cells.sources[k]) sources |= 1u << k;
    record.sources = sources;
}

std::string io_node_text(int index, std::string_view name)
{
    // For example, index 0 with the name "Hall" gives "1. Hall".
    return std::to_string(index + 1) + ". " + std::string(name);
}

std::string io_place_text(const std::string& display_name, char kind, int index)
{
    if (display_name.empty()) return {};
    // For example, display name "Hub", kind 'I' and index 2 give "Hub-> I3".
    return display_name + "-> " + kind + std::to_string(index + 1);
}
