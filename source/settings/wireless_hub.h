// wireless_hub.h - the rules of the wireless hub's page without windows: section QXCFG as the
// page's controls show it, the sensor and button bytes that only the hub holds, the request of
// command 24, the state the hub's reports leave, and the rules of the page's cells and colours.
// Engine code, window thread only; no Qt. The page owns one WirelessHubState and only applies
// what these functions give.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/section_structures.h"
#include "settings/hub_button.h"

inline constexpr int hub_sensor_count = 16;      // sensor slots everywhere on the page
inline constexpr int hub_button_count = 5;       // A..E
inline constexpr int hub_function_items = 8;     // "brak funkcji" .. "sprawdź status"
inline constexpr int hub_zone_items = 4;         // "Strefa 1" .. "Strefa 4"
inline constexpr int hub_send_items = 8;         // phone numbers 1..8
inline constexpr std::size_t hub_sms_length = 30;
inline constexpr int hub_low_battery_typing_limit = 20;
inline constexpr int hub_remote_count = 8;       // remote controls 1..8
inline constexpr int hub_pulse_items = 4;
inline constexpr int hub_pet_items = 2;
inline constexpr int hub_sensitivity_minimum = 1;
inline constexpr int hub_sensitivity_maximum = 8;
inline constexpr int hub_graph_line_count = 17;  // sensors 1..16 and the noise line
inline constexpr int hub_noise_line = 16;
inline constexpr std::size_t hub_status_size = 118;
inline constexpr std::size_t hub_sensor_report_size = 6;

// The polling intervals of qx_comm's items, in seconds.
inline constexpr std::array<std::uint8_t, 3> hub_poll_intervals = {30, 60, 90};
// The item of qx_comm that shows `seconds`; none for any other value.
std::optional<int> hub_poll_interval_item(int seconds);

using HubSensorBytes = std::array<std::uint8_t, hub_sensor_count>;
using HubButtonBytes = std::array<std::uint8_t, 6>;   // buttons A..E, then byte 5 bit 0 the buzzer
using HubRequest = std::array<std::uint8_t, 24>;
inline constexpr std::size_t hub_request_sensor_bytes = 2;
inline constexpr std::size_t hub_request_button_bytes = 18;

// The hub command codes, byte 0 of the request.
enum HubCommand : std::uint8_t {
    hub_learn_mode_off = 0,
    hub_learn_mode_on = 1,
    hub_walk_test_off = 2,
    hub_walk_test_on = 3,
    hub_delete_all_sensors = 4,
    hub_delete_sensor = 5,         // parameter: sensor 1..16
    hub_take_settings = 6,         // parameter: polling interval in seconds
    hub_delete_remote = 8,         // parameter: remote control 1..8
    hub_delete_all_remotes = 9,
};

// Sensor types of the reports, as far as the page tells them apart.
inline constexpr std::uint8_t hub_sensor_pir = 0;
inline constexpr std::uint8_t hub_sensor_none = 2;
inline constexpr std::uint8_t hub_sensor_type_count = 11;   // types from 11 on show "???"

// One sensor's report (6 bytes), as the hub sends it.
struct HubSensorReport {
    std::array<std::uint8_t, hub_sensor_report_size> bytes{};

    int pulse_index() const { return bytes[0] >> 6; }
    int pet_immunity() const { return (bytes[1] >> 1) & 0x01; }
    int sensitivity() const { return (bytes[1] >> 2) & 0x0F; }
    int battery() const { return bytes[2] & 0x7F; }               // tenths of a volt
    int signal_dbm() const { return static_cast<std::int8_t>(bytes[3]); }   // 0: no reading
    int link_quality() const { return bytes[4]; }
    std::uint8_t type() const { return bytes[5]; }
};

// Sensor flags, one byte per sensor.
inline constexpr std::uint8_t sensor_flag_programmed = 0x01;
inline constexpr std::uint8_t sensor_flag_violation = 0x02;
inline constexpr std::uint8_t sensor_flag_tamper = 0x04;
inline constexpr std::uint8_t sensor_flag_no_link = 0x08;
inline constexpr std::uint8_t sensor_flag_low_battery = 0x10;

// The hub's own state (3 bytes).
struct HubState {
    std::array<std::uint8_t, 3> bytes{};

    bool tamper_open() const { return (bytes[0] & 0x10) != 0; }
    bool learn_mode() const { return (bytes[0] & 0x20) != 0; }
    bool walk_test() const { return (bytes[0] & 0x40) != 0; }
    bool jamming() const { return (bytes[0] & 0x80) != 0; }
    int supply_tenths() const { return bytes[1]; }
    int noise_dbm() const { return static_cast<std::int8_t>(bytes[2]); }
};

// The remote controls' state (3 bytes).
struct HubRemoteState {
    std::array<std::uint8_t, 3> bytes{};

    int remote_number() const { return bytes[0] & 0x1F; }   // 0: none heard
    bool button_held(int button) const { return button >= 0 && button < hub_button_count && ((bytes[1] >> button) & 1) != 0; }
    bool low_battery() const { return (bytes[1] & 0x20) != 0; }
    int signal_level() const { return bytes[1] >> 6; }      // 0..3
    int result() const { return bytes[2]; }                 // 1..5 have a text
};

// The 16 standard colours that the colour box offers, in its order.
enum class StandardColour : int {
    black, maroon, green, olive, navy, purple, teal, grey, silver, red, lime, yellow, blue, fuchsia, aqua, white,
};
inline constexpr int standard_colour_count = 16;
struct Rgb {
    std::uint8_t red, green, blue;
};
Rgb rgb_of(StandardColour colour);

// Everything the page keeps between reports and commands. Window thread only.
struct WirelessHubState {
    std::array<HubSensorReport, hub_sensor_count> hub_sensor_reports{};
    std::array<std::uint8_t, hub_sensor_count> hub_sensor_flags{};
    HubState hub_state{};
    HubRemoteState hub_remote_state{};
    std::uint8_t hub_poll_interval = 30;
    int hub_last_remote = 0;
    bool hub_grid_from_report = true;   // the first sensor report fills the settings columns
    int hub_poll_count = 0;             // reset by the two sensor deletes; blocks taken above 5
    int hub_mode_poll_count = 8;        // reset by settings, walk test, learn mode; followed above 10
    std::array<std::uint8_t, hub_status_size> hub_status{};   // the last block taken
    HubSensorBytes hub_sensor_bytes{};
    HubButtonBytes hub_button_bytes{};
    HubRequest hub_request{};
    std::array<StandardColour, hub_graph_line_count> hub_graph_colors = {
        StandardColour::red, StandardColour::blue, StandardColour::aqua, StandardColour::yellow,
        StandardColour::maroon, StandardColour::white, StandardColour::lime, StandardColour::grey,
        StandardColour::purple, StandardColour::green, StandardColour::fuchsia, StandardColour::teal,
        StandardColour::silver, StandardColour::olive, StandardColour::silver, StandardColour::yellow,
        StandardColour::silver,
    };
    int hub_graph_line = 0;
    std::vector<std::string> hub_pulse_list;             // built by the defaults
    std::vector<std::string> hub_pet_list;
    std::optional<std::array<std::string, 4>> hub_signal_level_texts;   // fetched at the first view
};

// Texts that stay as the hub's maker wrote them, in every language.
const std::string& hub_result_text(int code);          // 1..5; empty for any other code
const std::string& hub_sensor_type_name(int type);     // "???" from 11 on, empty for 4..7 and 9
std::array<std::string, 4> fetch_hub_signal_level_texts();

// Signal quality of a sensor by its dBm value, in the active language.
std::string rssi_quality_text(int dbm);
// The graph's value of a dBm value.
int rssi_to_graph_value(int dbm);
// A battery value in tenths of a volt: "3.10" from 30 on, "<3V" below.
std::string hub_battery_text(int tenths);

// Installed, connected and new firmware, from the hub's slot of module_table.
bool wireless_hub_installed(const ModuleTable& table);
bool wireless_hub_connected(const ModuleTable& table);
bool wireless_hub_new_firmware(const ModuleTable& table);

// ----------------------------------------------------------------------------------------------
// Defaults and the binders' rules

// Steps 1 and 2 of the defaults: the two lists from the active language, every sensor "no sensor"
// with sensitivity 4, pulse 0 and pet immunity 0 in its report and its byte.
void hub_sensor_defaults(WirelessHubState& state);
// Step 3: all zero, buttons A to D functions 4 to 7, SMS to phone 1.
void hub_config_set_defaults(HubConfig& config);

// The "Piloty" tab and the status panel. A button group is the radio receiver's form: an item
// outside its list shows no selection and is stored back as 15.
struct HubConfigView {
    std::array<RadioButtonView, hub_button_count> buttons;
    std::array<bool, hub_send_items> send_to{};
    bool low_battery_add_number = false;   // qx_lowbat_add_id
    bool buzzer = false;                   // qx_buzzer
    std::string low_battery_sms;
};
// Texts up to their NUL and at most 30 characters.
HubConfigView hub_config_view(const HubConfig& config);
// The record from the controls (texts cut to 30 characters, reserved bytes kept); the button
// nibbles and the buzzer also go into the button bytes.
void read_hub_config(const HubConfigView& cells, HubConfig& config, HubButtonBytes& buttons);

// The settings columns 9..11 of one sensor row, as shown; empty texts are empty cells.
struct HubSettingsCells {
    std::string sensitivity;
    std::string pulse;
    std::string pet;
};
// What hub_sensors_to_form shows.
struct HubSensorsForm {
    std::array<std::optional<HubSettingsCells>, hub_sensor_count> rows;   // none: the row is left
    std::array<std::optional<int>, hub_button_count> functions;
    std::array<std::optional<int>, hub_button_count> zones;
    bool buzzer = false;
};
HubSensorsForm hub_sensors_form(const WirelessHubState& state, bool include_empty);
// What hub_sensors_from_form reads.
struct HubSensorsCells {
    std::array<HubSettingsCells, hub_sensor_count> rows;
    std::array<std::optional<int>, hub_button_count> functions;
    std::array<std::optional<int>, hub_button_count> zones;
    bool buzzer = false;
};
// Sensitivity from the number in column 9 (not a number: 0), pulse and pet immunity from the
// lists (a text not in a list gives 3 and 1); bit 7 of each byte kept.
void read_hub_sensors(const HubSensorsCells& cells, WirelessHubState& state);

// ----------------------------------------------------------------------------------------------
// The request

// Writes the code, and the parameter for the commands that take one; every other byte keeps
// what the last command left.
void set_hub_command(WirelessHubState& state, HubCommand code, int parameter = 0);
// Command 6: the interval and copies of the sensor and button bytes.
void set_hub_settings_request(WirelessHubState& state, int poll_interval);

// ----------------------------------------------------------------------------------------------
// Cells and colours

// Rows of qxstat.
enum QxstatRow : int {
    qxstat_connected = 0, qxstat_version = 1, qxstat_supply = 2, qxstat_tamper = 3,
    qxstat_walk_test = 4, qxstat_learn_mode = 5, qxstat_noise = 6,
};
inline constexpr int qxstat_rows = 7;
// Columns of qxtable.
inline constexpr int qxtable_columns = 12;
inline constexpr int qxtable_rows = hub_sensor_count + 1;
enum QxtableColumn : int {
    qxtable_type = 1, qxtable_violation = 2, qxtable_tamper = 3, qxtable_quality = 4, qxtable_rssi = 5,
    qxtable_lqi = 6, qxtable_battery = 7, qxtable_link = 8, qxtable_sensitivity = 9, qxtable_pulses = 10,
    qxtable_pet = 11,
};
inline constexpr int pilotygrid_columns = 8;
inline constexpr int pilotygrid_signal = 6;
inline constexpr int pilotygrid_battery = 7;

// How a cell of qxtable is edited: only a PIR sensor's settings.
enum class HubCellEditor { none, sensitivity, pulses, pet_immunity };
HubCellEditor qxtable_editor(const WirelessHubState& state, int column, int row);
// Columns 9..11 of a row whose sensor is no PIR.
bool qxtable_fixed(const WirelessHubState& state, int column, int row);
// A cell's background; none: the window colour.
std::optional<StandardColour> qxtable_colour(const WirelessHubState& state, int column, int row);
std::optional<StandardColour> pilotygrid_colour(const WirelessHubState& state, int column, int row);
// `stored_version` is the hub's version byte in stored_module_table.
std::optional<StandardColour> qxstat_colour(const WirelessHubState& state, int column, int row,
                                            std::int8_t stored_version);
