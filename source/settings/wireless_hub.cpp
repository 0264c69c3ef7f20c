// wireless_hub.cpp - the wireless hub's record, bytes, request and cell rules.
#include "settings/wireless_hub.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "image/text_field.h"
#include "platform/texts.h"
#include "settings/cell_number.h"
#include "settings/hub_steps.h"

namespace {

// Mask of a 4-bit field; the sensitivity sits in bits 3..6 of a sensor byte.
constexpr std::uint8_t nibble = 0x0F;
// The buzzer is bit 0 of button byte 5, the byte after the five button bytes 0..4.
constexpr std::uint8_t buzzer_bit = 0x01;
constexpr std::size_t buzzer_byte = 5;
// Bits of HubConfig::options, rebuilt from the two check boxes by read_hub_config.
constexpr std::uint8_t option_add_number = 0x01;
constexpr std::uint8_t option_buzzer = 0x02;
// Bit 7 of a sensor byte is carried over by every writer here; bits 0..6 hold pulse, pet and
// sensitivity.
constexpr std::uint8_t sensor_byte_kept = 0x80;
constexpr int default_sensitivity = 4;
// A battery below 3.0 V shows a text instead of a voltage.
constexpr int lowest_shown_battery = 30;           // tenths of a volt
// The version byte holds version times ten, so 26 means 2.6.
constexpr std::int8_t hub_new_firmware_from = 26;  // version byte, version x 10

// Functions 4, 5, 6 and 7 for buttons A to D; button E has none.
constexpr std::array<std::uint8_t, hub_button_count> default_functions = {4, 5, 6, 7, 0};

// At most 30 characters of a 31-byte field, which a loaded image may leave without its NUL.
template <std::size_t Size>
std::string text_of(const char (&field)[Size])
{
    static_assert(Size == hub_sms_length + 1);
    // The span stops one byte short of the 31-byte field, so the read stays inside the field
    // whether or not it ends in a NUL.
    return field_text(std::span<const char>(field, hub_sms_length));
}

int index_in(const std::vector<std::string>& list, const std::string& text)
{
    const auto at = std::find(list.begin(), list.end(), text);
    // The first match wins; an absent text gives -1, which the callers mask into a valid index.
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

std::string item_text(const std::vector<std::string>& list, int index)
{
    // Any index outside the list, -1 included, gives an empty string, so a stored index past the
    // list shows an empty cell.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : std::string();
}

// Row 0 is not a sensor row; rows 1..hub_sensor_count map to reports 0..hub_sensor_count - 1.
bool is_sensor_row(int row) { return row >= 1 && row <= hub_sensor_count; }

const HubSensorReport& report_of_row(const WirelessHubState& state, int row)
{
    // Valid only for a row that passed is_sensor_row; both callers check that first through
    // short-circuit evaluation.
    return state.hub_sensor_reports[static_cast<std::size_t>(row - 1)];
}

// Inclusive range from the sensitivity column to the pet column; qxtable_editor decides which
// editor each column in it gets.
bool is_settings_column(int column) { return column >= qxtable_sensitivity && column <= qxtable_pet; }

// Grey for a sensor not programmed, red without link, yellow with a low battery.
std::optional<StandardColour> sensor_colour(std::uint8_t flags)
{
    // Checked in this order, so a sensor not programmed is grey even without link, and a lost link
    // outranks a low battery; nullopt means no colour at all.
    if ((flags & sensor_flag_programmed) == 0) return StandardColour::grey;
    if ((flags & sensor_flag_no_link) != 0) return StandardColour::red;
    if ((flags & sensor_flag_low_battery) != 0) return StandardColour::yellow;
    return std::nullopt;
}

} // namespace

std::optional<int> hub_poll_interval_item(int seconds)
{
    // Exact match only: a value not in hub_poll_intervals gives nullopt rather than the nearest
    // item.
    for (std::size_t i = 0; i < hub_poll_intervals.size(); ++i)
        if (hub_poll_intervals[i] == seconds) return static_cast<int>(i);
    return std::nullopt;
}

Rgb rgb_of(StandardColour colour)
{
    // The sixteen standard colours as 8-bit red, green and blue.
    switch (colour) {
    case StandardColour::black: return {0x00, 0x00, 0x00};
    case StandardColour::maroon: return {0x80, 0x00, 0x00};
    case StandardColour::green: return {0x00, 0x80, 0x00};
    case StandardColour::olive: return {0x80, 0x80, 0x00};
    case StandardColour::navy: return {0x00, 0x00, 0x80};
    case StandardColour::purple: return {0x80, 0x00, 0x80};
    case StandardColour::teal: return {0x00, 0x80, 0x80};
    case StandardColour::grey: return {0x80, 0x80, 0x80};
    case StandardColour::silver: return {0xC0, 0xC0, 0xC0};
    case StandardColour::red: return {0xFF, 0x00, 0x00};
    case StandardColour::lime: return {0x00, 0xFF, 0x00};
    case StandardColour::yellow: return {0xFF, 0xFF, 0x00};
    case StandardColour::blue: return {0x00, 0x00, 0xFF};
    case StandardColour::fuchsia: return {0xFF, 0x00, 0xFF};
    case StandardColour::aqua: return {0x00, 0xFF, 0xFF};
    case StandardColour::white: return {0xFF, 0xFF, 0xFF};
    }
    // Reached only for a value outside the named cases, such as a cast integer; it gives black.
    return {0x00, 0x00, 0x00};
}

const std::string& hub_result_text(int code)
{
    // Index 0 is the empty text; codes 1..5 each have a fixed message.
    static const std::array<std::string, 6> texts = {
        "",
        "Konfiguracja została zmieniona",
        "Pilot został skasowany",
        "Wszystkie piloty zostały skasowane",
        "Nowy został pilot wprowadzony do pamięci,naciśnij następny lub poczekaj",
        "Błąd: pamięć pilotów jest pełna",
    };
    // Code 0, a negative code or one past the last message all give the empty text.
    return code >= 1 && code < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(code)] : texts[0];
}

const std::string& hub_sensor_type_name(int type)
{
    // Indexed by the sensor type; entries with an empty name give an empty string.
    static const std::array<std::string, hub_sensor_type_count> names = {
        "PIR", "Kontaktron", "Brak", "Nieznany", "", "", "", "", "Pilot", "", "Czujka dymu",
    };
    // Static so the reference returned for an unknown type stays valid after the call.
    static const std::string unknown = "???";
    return type >= 0 && type < hub_sensor_type_count ? names[static_cast<std::size_t>(type)] : unknown;
}

std::array<std::string, 4> fetch_hub_signal_level_texts()
{
    return {text("IDS_442"), text("IDS_453"), text("IDS_441"), text("IDS_440")};
}

std::string rssi_quality_text(int dbm)
{
    // The bounds are inclusive: -50 dBm falls in the best band, -70 in the second, -90 in the
    // third, -91 and below in the last.
    if (dbm >= -50) return text("IDS_440");
    if (dbm >= -70) return text("IDS_441");
    if (dbm >= -90) return text("IDS_442");
    return text("IDS_443");
}

// Moves dBm onto a scale that starts at -120: -120 gives 0, -50 gives 70.
int rssi_to_graph_value(int dbm) { return dbm + 120; }

std::string hub_battery_text(int tenths)
{
    // Values under 30 tenths show a text instead of a number.
    if (tenths < lowest_shown_battery) return text("IDS_456");
    char shown[16];
    // Two decimals from tenths without floating point: 37 gives 3 and 70, so "3.70".
    std::snprintf(shown, sizeof shown, "%d.%02d", tenths / 10, tenths % 10 * 10);   // "%.2f" of tenths / 10
    return shown;
}

bool wireless_hub_installed(const ModuleTable& table)
{
    // Bit 0 of the hub slot's flags marks the hub installed.
    return (table.entries[wireless_hub_slot].flags & 0x01) != 0;
}

// Only state 2 counts as connected.
bool wireless_hub_connected(const ModuleTable& table) { return table.entries[wireless_hub_slot].state == 2; }

bool wireless_hub_new_firmware(const ModuleTable& table)
{
    // Firmware from the version byte 26 (version 2.6) up counts as new.
    return table.entries[wireless_hub_slot].software_version >= hub_new_firmware_from;
}

void hub_sensor_defaults(WirelessHubState& state)
{
    // The lists are rebuilt from the text table, so item k is the text whose index the bytes
    // store.
    state.hub_pulse_list.clear();
    for (const char* key : {"IDS_444", "IDS_445", "IDS_446", "IDS_447"}) state.hub_pulse_list.push_back(text(key));
    state.hub_pet_list = {text("IDS_448"), text("IDS_449")};
    // Sensitivity 4 shifted into bits 2..5 with pet and pulse 0: 4 << 2 = 0x10.
    const auto settings = static_cast<std::uint8_t>(default_sensitivity << 2);   // pet 0, pulse 0
    for (int i = 0; i < hub_sensor_count; ++i) {
        HubSensorReport& report = state.hub_sensor_reports[static_cast<std::size_t>(i)];
        // Only bits 0..5 of byte 0 survive; the top two bits are cleared.
        report.bytes[0] = static_cast<std::uint8_t>(report.bytes[0] & 0x3F);
        // Bits 1..5 of byte 1 are cleared and take the settings; bits 0, 6 and 7 keep their value.
        report.bytes[1] = static_cast<std::uint8_t>((report.bytes[1] & ~0x3E) | settings);
        report.bytes[5] = hub_sensor_none;
        std::uint8_t& byte = state.hub_sensor_bytes[static_cast<std::size_t>(i)];
        // The sensor byte uses a different layout from the report: bit 7 kept, sensitivity 4 in
        // bits 3..6, so 0x20 plus the old bit 7.
        byte = static_cast<std::uint8_t>((byte & sensor_byte_kept) | default_sensitivity << 3);
    }
}

void hub_config_set_defaults(HubConfig& config)
{
    // Every field is cleared, SMS texts and options included, before the few non-zero defaults are
    // set.
    std::memset(&config, 0, sizeof config);
    // Buttons A to D get functions 4 to 7; button E gets 0.
    for (int b = 0; b < hub_button_count; ++b) config.buttons[b].function_zone = default_functions[static_cast<std::size_t>(b)];
    // Only bit 0 of the send mask is set, so only the first send item starts checked.
    config.send_mask = 0x01;
}

HubConfigView hub_config_view(const HubConfig& config)
{
    HubConfigView view;
    for (int b = 0; b < hub_button_count; ++b) {
        RadioButtonView& button = view.buttons[static_cast<std::size_t>(b)];
        // hub_button_view gives the function and zone; the two SMS texts are filled in after it.
        button = hub_button_view(config.buttons[b], hub_function_items, hub_zone_items);
        button.sms_on = text_of(config.buttons[b].sms_on);
        button.sms_off = text_of(config.buttons[b].sms_off);
    }
    // Bit k of send_mask drives check box k; bits at hub_send_items and above are not shown.
    for (int k = 0; k < hub_send_items; ++k) view.send_to[static_cast<std::size_t>(k)] = ((config.send_mask >> k) & 1) != 0;
    view.low_battery_add_number = (config.options & option_add_number) != 0;
    view.buzzer = (config.options & option_buzzer) != 0;
    view.low_battery_sms = text_of(config.low_battery_sms);
    return view;
}

void read_hub_config(const HubConfigView& cells, HubConfig& config, HubButtonBytes& buttons)
{
    for (int b = 0; b < hub_button_count; ++b) {
        const RadioButtonView& button = cells.buttons[static_cast<std::size_t>(b)];
        // Each button is written both into its record and, packed by function_zone_byte, into its
        // button byte.
        read_hub_button(button, config.buttons[b]);
        buttons[static_cast<std::size_t>(b)] = function_zone_byte(button.function, button.zone);
    }
    // The mask is built from zero, so bits at hub_send_items and above come out cleared.
    std::uint8_t mask = 0;
    for (int k = 0; k < hub_send_items; ++k)
        if (cells.send_to[static_cast<std::size_t>(k)]) mask = static_cast<std::uint8_t>(mask | 1u << k);
    config.send_mask = mask;
    // Only the two check boxes feed the options byte; any other bit it held becomes 0.
    config.options = static_cast<std::uint8_t>((cells.low_battery_add_number ? option_add_number : 0)
                                               | (cells.buzzer ? option_buzzer : 0));
    // The buzzer also goes into bit 0 of button byte 5; that byte's other bits are kept.
    buttons[buzzer_byte] = static_cast<std::uint8_t>((buttons[buzzer_byte] & ~buzzer_bit) | (cells.buzzer ? buzzer_bit : 0));
    text_to_field(cells.low_battery_sms, config.low_battery_sms);
}

HubSensorsForm hub_sensors_form(const WirelessHubState& state, bool include_empty)
{
    HubSensorsForm form;
    for (int i = 0; i < hub_sensor_count; ++i) {
        const HubSensorReport& report = state.hub_sensor_reports[static_cast<std::size_t>(i)];
        // Slots of type none are skipped unless include_empty is set; their rows keep default
        // cells.
        if (report.type() == hub_sensor_none && !include_empty) continue;
        HubSettingsCells cells;
        // Only a PIR has settings cells; every other type leaves them empty.
        if (report.type() == hub_sensor_pir) {
            cells.sensitivity = std::to_string(report.sensitivity());
            cells.pulse = item_text(state.hub_pulse_list, report.pulse_index());
            cells.pet = item_text(state.hub_pet_list, report.pet_immunity());
        }
        form.rows[static_cast<std::size_t>(i)] = cells;
    }
    for (int b = 0; b < hub_button_count; ++b) {
        const FunctionZoneItems items =
            function_zone_items(state.hub_button_bytes[static_cast<std::size_t>(b)], hub_function_items, hub_zone_items);
        form.functions[static_cast<std::size_t>(b)] = items.function;
        form.zones[static_cast<std::size_t>(b)] = items.zone;
    }
    form.buzzer = (state.hub_button_bytes[buzzer_byte] & buzzer_bit) != 0;
    return form;
}

void read_hub_sensors(const HubSensorsCells& cells, WirelessHubState& state)
{
    for (int i = 0; i < hub_sensor_count; ++i) {
        const HubSettingsCells& row = cells.rows[static_cast<std::size_t>(i)];
        // Clamped, not masked: the 1..8 spin cannot type outside 0..15; a clamp keeps a loaded value in range.
        const auto sensitivity = static_cast<int>(cell_number(row.sensitivity, NumberRange(nibble)).value_or(0)) & nibble;
        // -1 has all bits set, so the mask turns a missing text into the highest value; an index
        // past 3 wraps the same way, e.g. 5 & 3 = 1.
        const int pulse = index_in(state.hub_pulse_list, row.pulse) & 0x03;   // not in the list: 3
        const int pet = index_in(state.hub_pet_list, row.pet) & 0x01;         // not in the list: 1
        std::uint8_t& byte = state.hub_sensor_bytes[static_cast<std::size_t>(i)];
        // Bit 7 kept, then sensitivity in bits 3..6, pet in bit 2, pulse in bits 0..1: sensitivity
        // 4, pet 1, pulse 2 give 0x20 | 0x04 | 0x02 = 0x26.
        byte = static_cast<std::uint8_t>((byte & sensor_byte_kept) | sensitivity << 3 | pet << 2 | pulse);
    }
    for (int b = 0; b < hub_button_count; ++b)
        state.hub_button_bytes[static_cast<std::size_t>(b)] =
            function_zone_byte(cells.functions[static_cast<std::size_t>(b)], cells.zones[static_cast<std::size_t>(b)]);
    // The loop above covers bytes 0..4 only; of byte 5 just bit 0 changes here.
    std::uint8_t& last = state.hub_button_bytes[buzzer_byte];
    last = static_cast<std::uint8_t>((last & ~buzzer_bit) | (cells.buzzer ? buzzer_bit : 0));
}

void set_hub_command(WirelessHubState& state, HubCommand code, int parameter)
{
    // Byte 0 always takes the code; only commands with a target also set byte 1, the others leave
    // it as it was.
    state.hub_request[0] = code;
    switch (code) {
    case hub_delete_sensor:
    case hub_take_settings:
    case hub_delete_remote:
        state.hub_request[1] = static_cast<std::uint8_t>(parameter);
        break;
    case hub_learn_mode_off:
    case hub_learn_mode_on:
    case hub_walk_test_off:
    case hub_walk_test_on:
    case hub_delete_all_sensors:
    case hub_delete_all_remotes:
        break;
    }
}

void set_hub_settings_request(WirelessHubState& state, int poll_interval)
{
    // Byte 1 carries the poll interval; the sensor and button bytes then land at their fixed
    // offsets in the request.
    set_hub_command(state, hub_take_settings, poll_interval);
    std::copy(state.hub_sensor_bytes.begin(), state.hub_sensor_bytes.end(),
              state.hub_request.begin() + hub_request_sensor_bytes);
    std::copy(state.hub_button_bytes.begin(), state.hub_button_bytes.end(),
              state.hub_request.begin() + hub_request_button_bytes);
}

HubCellEditor qxtable_editor(const WirelessHubState& state, int column, int row)
{
    // No editor outside sensor rows and settings columns, nor for a sensor that is not a PIR.
    if (!is_sensor_row(row) || !is_settings_column(column) || report_of_row(state, row).type() != hub_sensor_pir)
        return HubCellEditor::none;
    if (column == qxtable_sensitivity) return HubCellEditor::sensitivity;
    if (column == qxtable_pulses) return HubCellEditor::pulses;
    // Every remaining settings column gets the pet-immunity editor.
    return HubCellEditor::pet_immunity;
}

bool qxtable_fixed(const WirelessHubState& state, int column, int row)
{
    // Marks settings cells of non-PIR rows, the cells in that area where qxtable_editor gives
    // none.
    return is_sensor_row(row) && is_settings_column(column) && report_of_row(state, row).type() != hub_sensor_pir;
}

std::optional<StandardColour> qxtable_colour(const WirelessHubState& state, int column, int row)
{
    // Column 0 and cells outside the table get no colour; every other column of a sensor row takes
    // the colour of that sensor's flags.
    if (!is_sensor_row(row) || column < 1 || column >= qxtable_columns) return std::nullopt;
    return sensor_colour(state.hub_sensor_flags[static_cast<std::size_t>(row - 1)]);
}

std::optional<StandardColour> pilotygrid_colour(const WirelessHubState& state, int column, int row)
{
    if (row != 1 || column < 1 || column >= pilotygrid_columns) return std::nullopt;
    // Only row 1 is coloured, from the flags of sensor slot 0.
    return sensor_colour(state.hub_sensor_flags[0]);
}

std::optional<StandardColour> qxstat_colour(const WirelessHubState& state, int column, int row,
                                            std::int8_t stored_version)
{
    const HubState& hub = state.hub_state;
    switch (row) {
    case qxstat_noise:
        // Noise above -95 dBm is marked, except a reading of exactly 0.
        if (hub.noise_dbm() > -95 && hub.noise_dbm() != 0) return StandardColour::yellow;
        return std::nullopt;
    case qxstat_version:
        // Compares the version byte passed in, not one read from hub_state.
        if (stored_version < hub_new_firmware_from) return StandardColour::yellow;
        return std::nullopt;
    case qxstat_learn_mode:
        // Of the learn-mode and walk-test rows only column 1 is coloured, and only while the mode
        // is on.
        if (column == 1 && hub.learn_mode()) return StandardColour::red;
        return std::nullopt;
    case qxstat_walk_test:
        if (column == 1 && hub.walk_test()) return StandardColour::lime;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
