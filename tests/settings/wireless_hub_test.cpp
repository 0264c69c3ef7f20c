// wireless_hub_test.cpp - the wireless hub's rules without windows: QXCFG as the controls show it
// and store it back, the sensor and button bytes, the request of command 24, and the rules of
// texts, cells and colours. Golden bytes come from the record and request tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/texts.h"
#include "settings/wireless_hub.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the raw bytes of a HubConfig so its layout can be checked against golden offsets.
Bytes record_bytes(const HubConfig& config)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&config);
    return Bytes(p, p + sizeof config);
}

// Returns count bytes starting at offset at; every call here stays within bytes.
Bytes part(const Bytes& bytes, std::size_t at, std::size_t count)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

struct WirelessHubRules : testing::Test {
    WirelessHubRules()
    {
        // The texts under test are Polish, and the sensor defaults fill the reports, bytes and
        // lists that each test starts from.
        set_active_language(language_polish);
        hub_sensor_defaults(state);
    }
    // Polish is set back on teardown, so the switch to English in one test does not carry into
    // later tests.
    ~WirelessHubRules() override { set_active_language(language_polish); }

    // The sensor index is zero-based here, while table rows count from 1 for sensor 0.
    HubSensorReport& report(int sensor) { return state.hub_sensor_reports[static_cast<std::size_t>(sensor)]; }

    WirelessHubState state;
};

TEST_F(WirelessHubRules, DefaultsGiveButtonsAToDTheirFunctionsAndEverySensorNone)
{
    HubConfig config;
    std::memset(&config, 0x5A, sizeof config);
    hub_config_set_defaults(config);
    // The record is 362 bytes. After the 0x5A fill, only bytes 0, 64, 128 and 192 (one per button,
    // 64 bytes apart) and byte 320 are non-zero after the defaults.
    Bytes expected(362, 0);
    expected[0] = 4;
    expected[64] = 5;
    expected[128] = 6;
    expected[192] = 7;
    expected[320] = 0x01;
    EXPECT_EQ(record_bytes(config), expected);

    for (int i = 0; i < hub_sensor_count; ++i) {
        EXPECT_EQ(report(i).type(), hub_sensor_none);
        EXPECT_EQ(report(i).sensitivity(), 4);
        EXPECT_EQ(report(i).pulse_index(), 0);
        EXPECT_EQ(report(i).pet_immunity(), 0);
        // Sensitivity 4 shifted into bits 3..6 gives 4 × 8 = 0x20, and pulse index 0 and pet
        // immunity 0 add nothing.
        EXPECT_EQ(state.hub_sensor_bytes[static_cast<std::size_t>(i)], 0x20);   // sensitivity 4 in bits 3..6
    }
    EXPECT_EQ(state.hub_pulse_list, (std::vector<std::string>{"PULSE 1", "PULSE 2", "PULSE 3", "PULSE 4"}));
    EXPECT_EQ(state.hub_pet_list, (std::vector<std::string>{"12kg", "30kg"}));
}

TEST_F(WirelessHubRules, ConfigStoredFromTheControlsGivesTheRecordsBytes)
{
    HubConfig config;
    std::memset(&config, 0, sizeof config);
    // reserved_353 starts at byte 353, so its index 4 is byte 357, which the write-back must keep.
    config.reserved_353[4] = 0x77;
    HubConfigView cells = hub_config_view(config);
    // Function 5 in the low nibble and zone 2 in the high nibble give the function_zone byte 0x25
    // checked below.
    cells.buttons[0] = {5, 2, true, "ALARM", "KONIEC"};   // "wył.czuwanie/alarm", "Strefa 3"
    cells.low_battery_sms = "BATERIA";
    cells.low_battery_add_number = true;
    cells.buzzer = true;
    cells.send_to[0] = cells.send_to[2] = true;            // "1" and "3"
    HubButtonBytes buttons{};
    read_hub_config(cells, config, buttons);

    const Bytes b = record_bytes(config);
    EXPECT_EQ(part(b, 0, 8), (Bytes{0x25, 0x01, 0x41, 0x4C, 0x41, 0x52, 0x4D, 0x00}));
    EXPECT_EQ(part(b, 33, 7), (Bytes{0x4B, 0x4F, 0x4E, 0x49, 0x45, 0x43, 0x00}));
    EXPECT_EQ(part(b, 320, 2), (Bytes{0x05, 0x03}));
    EXPECT_EQ(part(b, 322, 8), (Bytes{0x42, 0x41, 0x54, 0x45, 0x52, 0x49, 0x41, 0x00}));
    EXPECT_EQ(b[357], 0x77);   // the unused bytes travel unchanged
    // The button bytes start with button A's 0x25, and here they end in 0x01 with the buzzer on.
    EXPECT_EQ(buttons, (HubButtonBytes{0x25, 0x00, 0x00, 0x00, 0x00, 0x01}));

    // Reading the stored record back gives the same control values, so the view and the write-back
    // match for valid input.
    const HubConfigView shown = hub_config_view(config);
    EXPECT_EQ(shown.buttons[0].function, 5);
    EXPECT_EQ(shown.buttons[0].zone, 2);
    EXPECT_EQ(shown.buttons[0].sms_off, "KONIEC");
    EXPECT_TRUE(shown.buzzer);
    EXPECT_TRUE(shown.low_battery_add_number);
    EXPECT_TRUE(shown.send_to[2]);
    EXPECT_FALSE(shown.send_to[1]);
}

TEST_F(WirelessHubRules, HostileRecordShowsNoSelectionAndThirtyCharacters)
{
    HubConfig config;
    std::memset(&config, 0, sizeof config);
    // 0x48 puts 8 in the low function nibble and 4 in the high zone nibble.
    config.buttons[0].function_zone = 0x48;   // function 8, zone 4: neither in its list
    config.buttons[1].function_zone = 0xF7;   // function 7, zone 15
    // A 31-byte text with no NUL shows only its first 30 characters.
    std::memset(config.buttons[2].sms_on, 'x', 31);        // no NUL
    std::memset(config.low_battery_sms, 'b', 31);
    config.buttons[3].sms_off[0] = static_cast<char>(0x98);   // a byte CP1250 lacks
    const HubConfigView view = hub_config_view(config);
    EXPECT_FALSE(view.buttons[0].function);
    EXPECT_FALSE(view.buttons[0].zone);
    EXPECT_EQ(view.buttons[1].function, 7);
    EXPECT_FALSE(view.buttons[1].zone);
    EXPECT_EQ(view.buttons[2].sms_on, std::string(30, 'x'));
    EXPECT_EQ(view.low_battery_sms, std::string(30, 'b'));
    EXPECT_EQ(view.buttons[3].sms_off, "?");

    HubButtonBytes buttons{};
    read_hub_config(view, config, buttons);
    // A field with no selection is stored as nibble 15, so 0x48 becomes 0xFF. 0xF7 keeps function
    // 7 and stores zone 15 as it was.
    EXPECT_EQ(config.buttons[0].function_zone, 0xFF);   // no selection stores 15
    EXPECT_EQ(config.buttons[1].function_zone, 0xF7);
    EXPECT_EQ(std::string(config.buttons[2].sms_on), std::string(30, 'x'));
    EXPECT_EQ(buttons[0], 0xFF);
}

TEST_F(WirelessHubRules, SensorBytesComeFromTheSettingsColumns)
{
    // Reading the columns must keep bit 7, so row 1 ends as 0x87.
    state.hub_sensor_bytes[1] = 0x80;   // bit 7 is the hub's
    HubSensorsCells cells;
    cells.rows[0] = {"6", "PULSE 3", "30kg"};
    cells.rows[1] = {"", "", ""};                  // a Kontaktron row: empty settings
    cells.rows[2] = {"abc", "PULSE 1", "12kg"};    // no number: sensitivity 0
    cells.rows[3] = {"99", "PULSE 9", "kg"};       // clamped to 15; texts not in the lists
    cells.functions[0] = 5;
    cells.zones[0] = 2;
    cells.functions[1] = std::nullopt;
    cells.zones[1] = 0;
    cells.buzzer = true;
    read_hub_sensors(cells, state);
    // Row 0 is sensitivity 6 × 8 = 0x30 plus 0x06 from PULSE 3 and 30kg. Rows 1 and 3 show that
    // empty or unlisted pulse and pet texts leave bits 0..2 all set. Row 3's 99 is clamped to 15,
    // giving 0x78 + 0x07 = 0x7F.
    EXPECT_EQ(state.hub_sensor_bytes[0], 0x36);
    EXPECT_EQ(state.hub_sensor_bytes[1], 0x87);
    EXPECT_EQ(state.hub_sensor_bytes[2], 0x00);
    EXPECT_EQ(state.hub_sensor_bytes[3], 0x7F);
    // Button byte 1 has no function selected, so it gets low nibble 15 with zone 0, which is 0x0F;
    // the three bytes after it are 0xFF.
    EXPECT_EQ(state.hub_button_bytes, (HubButtonBytes{0x25, 0x0F, 0xFF, 0xFF, 0xFF, 0x01}));

    // And back: only a PIR row shows settings; an empty slot only when asked.
    report(0).bytes = {0x80, 0x1A, 0x1F, 0xC4, 0x50, 0x00};
    report(1).bytes[5] = 1;
    const HubSensorsForm without = hub_sensors_form(state, false);
    ASSERT_TRUE(without.rows[0]);
    EXPECT_EQ(without.rows[0]->sensitivity, "6");
    EXPECT_EQ(without.rows[0]->pulse, "PULSE 3");
    EXPECT_EQ(without.rows[0]->pet, "30kg");
    ASSERT_TRUE(without.rows[1]);
    EXPECT_EQ(without.rows[1]->sensitivity, "");
    EXPECT_FALSE(without.rows[2]);
    EXPECT_TRUE(hub_sensors_form(state, true).rows[2]);
    EXPECT_EQ(without.functions[0], 5);
    EXPECT_EQ(without.zones[0], 2);
    EXPECT_FALSE(without.functions[2]);   // nibble 15
    EXPECT_TRUE(without.buzzer);
}

TEST_F(WirelessHubRules, EachCommandWritesOnlyItsOwnBytes)
{
    // Every sensor byte is 0x07, so the request below shows where the 16 sensor bytes land.
    state.hub_sensor_bytes.fill(0x07);
    set_hub_settings_request(state, 90);
    // The settings request is byte 0 as 0x06, byte 1 as the parameter (90 = 0x5A), then the 16
    // sensor bytes and six zero bytes, 24 bytes in all.
    Bytes expected = {0x06, 0x5A};
    expected.insert(expected.end(), 16, 0x07);
    expected.insert(expected.end(), 6, 0x00);
    EXPECT_EQ(Bytes(state.hub_request.begin(), state.hub_request.end()), expected);

    struct Step { HubCommand code; int parameter; std::uint8_t byte1; };
    const Step steps[] = {
        {hub_delete_sensor, 3, 0x03}, {hub_delete_sensor, 5, 0x05}, {hub_learn_mode_on, 9, 0x05},
        {hub_walk_test_off, 0, 0x05}, {hub_delete_remote, 8, 0x08}, {hub_delete_all_remotes, 1, 0x08},
        {hub_delete_all_sensors, 2, 0x08},
    };
    // expected carries over between steps, so each step also checks that the rest of the request
    // stays as the earlier steps left it. Only delete_sensor and delete_remote write their
    // parameter into byte 1; the other commands keep the byte as it was.
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.code));
        set_hub_command(state, s.code, s.parameter);
        expected[0] = s.code;
        expected[1] = s.byte1;
        EXPECT_EQ(Bytes(state.hub_request.begin(), state.hub_request.end()), expected);
    }
}

TEST_F(WirelessHubRules, TextsOfSignalBatteryAndInterval)
{
    struct Case { int dbm; const char* quality; };
    // The bands by dBm are -50 and above for the best text, -51 to -70 for the next, -71 to -90
    // for the one after, and -91 and below for the lowest.
    const Case qualities[] = {{-50, "Doskonały"}, {-51, "Dobry"}, {-70, "Dobry"}, {-71, "Słaby"},
                              {-90, "Słaby"}, {-91, "Znikomy"}};
    for (const Case& c : qualities) EXPECT_EQ(rssi_quality_text(c.dbm), c.quality) << c.dbm;
    // The graph value is the RSSI without its sign.
    EXPECT_EQ(rssi_to_graph_value(-60), 60);
    EXPECT_EQ(hub_battery_text(29), "<3V");
    // Battery values are tenths of a volt shown with two decimals, and anything under 30 shows
    // "<3V".
    EXPECT_EQ(hub_battery_text(30), "3.00");
    EXPECT_EQ(hub_battery_text(31), "3.10");
    EXPECT_EQ(hub_battery_text(127), "12.70");
    // Poll intervals map to list items (30 to item 0, 90 to item 2), and an interval not in the
    // list, such as 45, selects nothing.
    EXPECT_EQ(hub_poll_interval_item(30), 0);
    EXPECT_EQ(hub_poll_interval_item(90), 2);
    EXPECT_FALSE(hub_poll_interval_item(45));
    EXPECT_EQ(hub_result_text(4), "Nowy został pilot wprowadzony do pamięci,naciśnij następny lub poczekaj");
    // Codes 0, 6, 255 and -1 give an empty text, unlike code 4.
    for (int code : {0, 6, 255, -1}) EXPECT_EQ(hub_result_text(code), "") << code;
    EXPECT_EQ(hub_sensor_type_name(10), "Czujka dymu");
    for (int type : {4, 7, 9}) EXPECT_EQ(hub_sensor_type_name(type), "") << type;
    for (int type : {11, 255}) EXPECT_EQ(hub_sensor_type_name(type), "???") << type;
    set_active_language(language_english);
    EXPECT_EQ(rssi_quality_text(-75), "Weak");
    // The four signal texts come in the active language, ordered from weakest to strongest.
    EXPECT_EQ(fetch_hub_signal_level_texts(), (std::array<std::string, 4>{"Weak", "Fair", "Good", "Excellent"}));
}

TEST_F(WirelessHubRules, OnlyAPirRowsSettingsAreEditedAndOtherRowsAreFixed)
{
    // Row r of the table shows sensor r - 1, so the PIR sensor 0 is row 1 and sensor 1 is row 2.
    report(0).bytes[5] = hub_sensor_pir;
    report(1).bytes[5] = 1;   // Kontaktron; sensor 3 stays "no sensor"
    // Columns 9, 10 and 11 edit sensitivity, pulses and pet immunity, and only on the PIR row.
    // Other columns, the header row 0, the Kontaktron row, the empty row and row 17 get no editor.
    EXPECT_EQ(qxtable_editor(state, 9, 1), HubCellEditor::sensitivity);
    EXPECT_EQ(qxtable_editor(state, 10, 1), HubCellEditor::pulses);
    EXPECT_EQ(qxtable_editor(state, 11, 1), HubCellEditor::pet_immunity);
    for (int column : {0, 1, 8}) EXPECT_EQ(qxtable_editor(state, column, 1), HubCellEditor::none) << column;
    for (int row : {0, 2, 3, 17}) EXPECT_EQ(qxtable_editor(state, 9, row), HubCellEditor::none) << row;
    // The three settings columns are fixed on the rows checked here that are not PIR rows. Column
    // 8 is not among them and stays unfixed.
    EXPECT_FALSE(qxtable_fixed(state, 9, 1));
    EXPECT_TRUE(qxtable_fixed(state, 9, 2));
    EXPECT_TRUE(qxtable_fixed(state, 11, 3));
    EXPECT_FALSE(qxtable_fixed(state, 8, 2));
}

TEST_F(WirelessHubRules, RowColoursFollowTheSensorFlags)
{
    // The flags decide a row's colour. Programmed alone gives no colour, and no link outranks low
    // battery as red. Low battery alone gives yellow, and a row with no flags is grey.
    state.hub_sensor_flags[0] = sensor_flag_programmed;
    state.hub_sensor_flags[1] = sensor_flag_programmed | sensor_flag_no_link | sensor_flag_low_battery;
    state.hub_sensor_flags[2] = sensor_flag_programmed | sensor_flag_low_battery;
    EXPECT_EQ(qxtable_colour(state, 1, 1), std::nullopt);
    EXPECT_EQ(qxtable_colour(state, 11, 2), StandardColour::red);
    EXPECT_EQ(qxtable_colour(state, 5, 3), StandardColour::yellow);
    EXPECT_EQ(qxtable_colour(state, 5, 4), StandardColour::grey);
    EXPECT_EQ(qxtable_colour(state, 0, 4), std::nullopt);   // the row headers keep theirs
    EXPECT_EQ(qxtable_colour(state, 3, 0), std::nullopt);
    // The remote row takes sensor 1's colour.
    state.hub_sensor_flags[0] = 0;
    // pilotygrid's row 1 takes flags[0], now cleared, so it is grey, while column 0 and row 0 stay
    // uncoloured.
    EXPECT_EQ(pilotygrid_colour(state, 1, 1), StandardColour::grey);
    EXPECT_EQ(pilotygrid_colour(state, 0, 1), std::nullopt);
    EXPECT_EQ(pilotygrid_colour(state, 3, 0), std::nullopt);
}

TEST_F(WirelessHubRules, StatusColoursFollowTheHubState)
{
    struct Case { std::int8_t noise; bool yellow; };
    // The noise byte is read as signed: -80 and -94 show yellow, while -95, -100 and 0 do not.
    for (const Case& c : {Case{-80, true}, Case{-94, true}, Case{-95, false}, Case{-100, false}, Case{0, false}}) {
        state.hub_state.bytes[2] = static_cast<std::uint8_t>(c.noise);
        EXPECT_EQ(qxstat_colour(state, 0, qxstat_noise, 26) == StandardColour::yellow, c.yellow) << int{c.noise};
    }
    // Version 25 is yellow and 26 is not. 0x80 read as a signed byte is -128, so it is yellow too.
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_version, 25), StandardColour::yellow);
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_version, 26), std::nullopt);
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_version, static_cast<std::int8_t>(0x80)), StandardColour::yellow);
    // With 0x60 in state byte 0, column 1 shows learn mode in red and walk test in lime. Clearing
    // the byte removes both, and column 0 has no colour.
    state.hub_state.bytes[0] = 0x60;
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_learn_mode, 26), StandardColour::red);
    EXPECT_EQ(qxstat_colour(state, 0, qxstat_learn_mode, 26), std::nullopt);
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_walk_test, 26), StandardColour::lime);
    state.hub_state.bytes[0] = 0x00;
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_learn_mode, 26), std::nullopt);
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_walk_test, 26), std::nullopt);
}

TEST_F(WirelessHubRules, SlotGivesInstalledConnectedAndFirmware)
{
    ModuleTable table{};
    // The wireless hub sits at slot 6 of the module table, and an all-zero entry counts as not
    // installed.
    ModuleEntry& hub = table.entries[6];
    EXPECT_FALSE(wireless_hub_installed(table));
    // Flags 0x03 count as installed here; state 1 is not yet connected and state 2 is.
    hub.flags = 0x03;
    hub.state = 1;
    hub.software_version = 26;
    EXPECT_TRUE(wireless_hub_installed(table));
    EXPECT_FALSE(wireless_hub_connected(table));
    EXPECT_TRUE(wireless_hub_new_firmware(table));
    hub.state = 2;
    // 0x9A read as int8 is -102, below 26, so it counts as old firmware while 26 counted as new.
    hub.software_version = static_cast<std::int8_t>(0x9A);   // read signed: old firmware
    EXPECT_TRUE(wireless_hub_connected(table));
    EXPECT_FALSE(wireless_hub_new_firmware(table));
}

} // namespace
