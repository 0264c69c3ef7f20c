// hub_steps.cpp - what the configuration hub does to the structures itself.
// Counts and indexes from a file or the panel are bounded before they index anything.
#include "settings/hub_steps.h"

#include <cstring>

#include "settings/default_settings.h"
#include "platform/report.h"
#include "platform/texts.h"

namespace {

constexpr std::uint8_t wiring_2eol_nc = 3;
constexpr std::uint8_t wiring_off = 6;
constexpr std::uint16_t output_value_mask = 0x01FF;     // the panel uses its low 9 bits
// Upper bound for indexing input_records; the hub's input range from the table is clipped to it.
constexpr int input_count = 48;

// Only the row count is reset; the bytes of the old rows stay in the structure.
void clear_logic_rows()
{
    logic_program.row_count = 0;
}

void clear_phone_book()
{
    std::memset(phone_numbers, 0, sizeof phone_numbers);
    std::memset(email_addresses, 0, sizeof email_addresses);
}

void fill_new_configuration_defaults()
{
    fill_default_settings(test_settings, counter_settings, time_settings, general_options, comm_settings);
}

// Raises the version only when it is lower, so a newer hub version is never lowered.
void raise_version(ModuleTable& table)
{
    ModuleEntry& hub = table.entries[wireless_hub_slot];
    if (hub.software_version < wireless_hub_minimum_version) hub.software_version = wireless_hub_minimum_version;
}

} // namespace

// With bit 0 of the hub's flags clear the answer is false. Otherwise its inputs are checked,
// clipped to 48: first 40 with count 20 checks inputs 40 to 47.
bool hub_inputs_need_2eol_nc()
{
    const ModuleEntry& hub = stored_module_table.entries[wireless_hub_slot];
    if ((hub.flags & 0x01) == 0) return false;
    const int first = hub.first_input;
    const int end = first + hub.input_count;   // int, so 255 + 255 does not wrap
    for (int i = first; i < end && i < input_count; ++i) {
        const std::uint8_t wiring = input_records[i].wiring;
        if (wiring != wiring_2eol_nc && wiring != wiring_off) return true;
    }
    return false;
}

void check_hub_polarity()
{
    if (hub_inputs_need_2eol_nc())
        message_box(text("Hub.polarity_warning"), text("Hub.polarity_caption"), BoxIcon::warning);
}

// Keeps the low 9 bits of each record's value, so 0xFFFF becomes 0x01FF.
void mask_output_values()
{
    for (OutputRecord& record : output_records) record.clip_mask &= output_value_mask;
}

void raise_hub_version()
{
    raise_version(stored_module_table);
    raise_version(module_table);
}

// The braces fill HubEngineSteps by position, so this order must match the order of its fields.
HubEngineSteps configuration_engine_steps()
{
    return {clear_logic_rows, clear_phone_book, fill_new_configuration_defaults, check_hub_polarity,
            mask_output_values, raise_hub_version};
}
