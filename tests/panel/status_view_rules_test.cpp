// The rules of the live views over the panel's named states: picture priorities, the rows of
// online_status, zones, the service slider's rhythm, and the cells of the module grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "panel/status_view_rules.h"
#include "support/live_view_frames.h"
#include "platform/texts.h"

namespace {

using namespace live_view_frames;

// The cells of one grid, by row (column 1 unless asked).
std::map<int, std::string> rows_of(const GridTexts& cells, std::string_view grid, int column = 1)
{
    // A later cell for the same row overwrites an earlier one in the map.
    std::map<int, std::string> rows;
    for (const GridText& c : cells)
        if (c.grid == grid && c.column == column) rows[c.row] = c.text;
    return rows;
}

// Copies the float's in-memory bytes into the frame at the given offset.
void put_float(StatusFrame& frame, std::size_t at, float value)
{
    std::uint8_t b[4];
    std::memcpy(b, &value, 4);
    put(frame, at, {b[0], b[1], b[2], b[3]});
}

struct StatusViewRules : testing::Test {
    void SetUp() override { set_active_language(language_polish); }
};

TEST_F(StatusViewRules, InputPicturePriority)
{
    struct Case { const char* name; std::size_t masks[4]; int picture; };
    // Which of the masks at 0 (red), 8 (orange), 16 (grey) and 24 (triangle) have input 5's bit.
    const Case cases[] = {
        {"none: green", {0, 0, 0, 0}, ball_green},
        {"red only", {1, 0, 0, 0}, ball_red},
        {"red and grey: grey", {1, 0, 1, 0}, ball_grey},
        {"red and triangle: triangle", {1, 0, 0, 1}, warning_triangle},
        {"orange over triangle", {1, 1, 0, 1}, ball_orange},
        {"grey over everything", {1, 1, 1, 1}, ball_grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFrame f = quiet();
        for (std::size_t m = 0; m < 4; ++m)
            if (c.masks[m]) put(f, 8 * m, {0x10});
        EXPECT_EQ(input_picture(f.main_status(), 4), c.picture);
        // Input 4's bit is never set, so it stays green whatever the masks hold.
        EXPECT_EQ(input_picture(f.main_status(), 3), ball_green);
    }
}

TEST_F(StatusViewRules, InputsMixedShowsEachPicture)
{
    const StatusFrame f = inputs_mixed();
    const int expected[] = {ball_red, ball_grey, warning_triangle, ball_orange, ball_green};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(input_picture(f.main_status(), i), expected[i]) << "input " << i + 1;
    // Indexes run from 0 to 47, and anything else gives no picture.
    EXPECT_EQ(input_picture(f.main_status(), -1), no_picture);
    EXPECT_EQ(input_picture(f.main_status(), 48), no_picture);
}

TEST_F(StatusViewRules, OutputsAllFirstThenOnlyChanged)
{
    // When nothing has been drawn yet, all 32 outputs come back. 0x80000005 has bits 0, 2 and 31
    // set, and those are red.
    const std::vector<OutputPicture> first = outputs_to_draw(0x80000005, 0, false);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first[0].picture, ball_red);
    EXPECT_EQ(first[1].picture, ball_green);
    EXPECT_EQ(first[2].picture, ball_red);
    EXPECT_EQ(first[31].picture, ball_red);

    // 0x80000006 ^ 0x80000005 = 3, so only outputs 0 and 1 changed, and they come back in bit
    // order.
    const std::vector<OutputPicture> changed = outputs_to_draw(0x80000006, 0x80000005, true);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].output, 0);
    EXPECT_EQ(changed[0].picture, ball_green);
    EXPECT_EQ(changed[1].output, 1);
    EXPECT_EQ(changed[1].picture, ball_red);
    EXPECT_TRUE(outputs_to_draw(7, 7, true).empty());
}

TEST_F(StatusViewRules, QuietOnlineStatus)
{
    const OnlineStatusView v = online_status_view(quiet(), false);
    const std::array<std::string, online_status_rows> expected = {
        "Zalogowany", "Plus", "4, -71 dbm", "13.8", "Jest", "Jest", "brak czujnika", "brak czujnika",
        "brak czujnika", "brak czujnika", "0", "", " 2024-03-05 14:07:09"};
    EXPECT_EQ(v.texts, expected);
    EXPECT_EQ(v.modem_picture, no_picture);
    EXPECT_EQ(v.netlevel, 4);
    ASSERT_TRUE(v.gauge_value);
    EXPECT_EQ(*v.gauge_value, 0.0);
}

TEST_F(StatusViewRules, ModemStatusRow)
{
    struct Case { const char* name; std::uint8_t modem; const char* shown; };
    // The modem byte's cases fix a priority. 0x3F, with bits 2 to 5 set, shows the modem error;
    // 0x19 shows the SIM error over the PIN error; 0x20 shows the PIN wait without bit 0.
    const Case cases[] = {
        {"not initialised", 0x00, "Inicjalizacja modemu"},
        {"initialised, not logged in", 0x01, "Niezalogowany"},
        {"logged in", 0x03, "Zalogowany"},
        {"modem error wins", 0x3F, "Błąd modemu"},
        {"SIM error before PIN error", 0x19, "Błąd/brak karty SIM"},
        {"PIN/PUK error", 0x13, "Błąd kodu PIN/PUK"},
        {"waiting for PIN, even uninitialised", 0x20, "Oczekuje na PIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFrame f = quiet();
        put(f, 184, {c.modem});
        EXPECT_EQ(online_status_view(f, false).texts[row_modem_status], c.shown);
    }
}

TEST_F(StatusViewRules, SignalLevelRowAndBar)
{
    struct Case { const char* name; std::uint8_t modem; std::uint8_t byte186; const char* row; int bar; };
    // byte186 is the level shifted left by one. 0x0D << 1 holds the nibble 0xD, which is -3. The
    // bar is clamped to 0 to 5, and the text is empty when not logged in while the bar still
    // follows the level.
    const Case cases[] = {
        {"level 5", 0x03, 5 << 1, "5, -71 dbm", 5},
        {"level 7 clamps the bar", 0x03, 7 << 1, "7, -71 dbm", 5},
        {"level -3 shows as is, bar 0", 0x03, 0x0D << 1, "-3, -71 dbm", 0},
        {"not logged in: no text", 0x01, 4 << 1, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFrame f = quiet();
        put(f, 184, {c.modem});
        put(f, 186, {c.byte186});
        const OnlineStatusView v = online_status_view(f, false);
        EXPECT_EQ(v.texts[row_signal], c.row);
        EXPECT_EQ(v.netlevel, c.bar);
    }
}

TEST_F(StatusViewRules, TemperaturesAndSupplyRows)
{
    const OnlineStatusView mixed = online_status_view(inputs_mixed(), false);
    EXPECT_EQ(mixed.texts[row_temperature_1], "21.5");
    EXPECT_EQ(mixed.texts[row_temperature_1 + 1], "Problem z zasilaniem");
    EXPECT_EQ(mixed.texts[row_temperature_1 + 2], "84.9");
    EXPECT_EQ(mixed.texts[row_temperature_1 + 3], "brak czujnika");

    StatusFrame f = troubles();
    put_float(f, 176, std::numeric_limits<float>::quiet_NaN());
    const OnlineStatusView v = online_status_view(f, false);
    EXPECT_EQ(v.texts[row_supply_ac], "Brak");
    EXPECT_EQ(v.texts[row_temperature_1 + 3], "???");
}

TEST_F(StatusViewRules, AnalogInputRawOrScaled)
{
    StatusFrame f = quiet();
    // 0x3039 = 12345 is the raw value. The float at 112 is the scaled one, shown with one decimal
    // as 12345.7.
    put(f, 108, {0x39, 0x30, 0x00, 0x00});   // 12345
    put_float(f, 112, 12345.67f);
    const OnlineStatusView raw = online_status_view(f, false);
    EXPECT_EQ(raw.texts[row_analog_input], "12345");
    EXPECT_EQ(raw.gauge_value, 12345.0);
    const OnlineStatusView scaled = online_status_view(f, true);
    EXPECT_EQ(scaled.texts[row_analog_input], "12345.7");
    ASSERT_TRUE(scaled.gauge_value);
    EXPECT_NEAR(*scaled.gauge_value, 12345.67, 0.01);

    put_float(f, 112, std::numeric_limits<float>::infinity());
    const OnlineStatusView broken = online_status_view(f, true);
    EXPECT_EQ(broken.texts[row_analog_input], "???");
    EXPECT_FALSE(broken.gauge_value);   // the needle keeps its place
}

TEST_F(StatusViewRules, AnalogScalingIsBit1OfByte35)
{
    // Only bit 1 of the options turns scaling on, so 0xFD, which has every other bit set, leaves
    // it off.
    AnalogInput input{};
    EXPECT_FALSE(analog_scaling_on(input));
    input.options = 0x02;
    EXPECT_TRUE(analog_scaling_on(input));
    input.options = 0xFD;
    EXPECT_FALSE(analog_scaling_on(input));
}

TEST_F(StatusViewRules, ModemStateRowPictureOrText)
{
    struct Case { const char* name; std::uint8_t modem; std::uint8_t flags; std::uint8_t sending; int picture; const char* text; };
    // The cases fix the order: a message being sent, then an incoming call, then an outgoing call.
    // Text appears only when no picture applies.
    const Case cases[] = {
        {"message being sent", 0x03, 0x3A, 1, message_outgoing, ""},
        {"184.6 sends too", 0x43, 0x18, 0, message_outgoing, ""},
        {"184.7 sends too", 0x83, 0x00, 0, message_outgoing, ""},
        {"incoming call before outgoing", 0x03, 0x18, 0, call_incoming, ""},
        {"outgoing call", 0x03, 0x12, 0, call_outgoing, ""},
        {"no picture, monitoring active", 0x03, 0x02, 0, no_picture, "Monitoring TCP/IP aktywny"},
        {"no picture, nothing", 0x03, 0x20, 0, no_picture, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFrame f = quiet();
        put(f, 184, {c.modem, c.flags});
        put(f, 189, {c.sending});
        const OnlineStatusView v = online_status_view(f, false);
        EXPECT_EQ(v.modem_picture, c.picture);
        EXPECT_EQ(v.texts[row_modem_state], c.text);
    }
}

TEST_F(StatusViewRules, OperatorNameIsBoundedAndConverted)
{
    StatusFrame f = quiet();
    put(f, 190, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0xB9});   // ten bytes, no NUL; 0xB9 is "ą"
    put(f, 200, {'X'});
    // The ten-byte cap leaves out the 'X' at 200, and the last byte is converted into the text's
    // character.
    EXPECT_EQ(online_status_view(f, false).texts[row_operator], "ABCDEFGHIą");
}

TEST_F(StatusViewRules, Zones)
{
    const auto alarm = zone_views(zones_alarm().main_status());
    EXPECT_EQ(alarm[0].state, "Alarm");
    EXPECT_EQ(alarm[0].memory_picture, ball_red);
    EXPECT_EQ(alarm[1].state, "Czuwanie nocne");
    EXPECT_EQ(alarm[1].memory_picture, ball_green);
    EXPECT_EQ(alarm[2].state, "???");
    EXPECT_EQ(alarm[3].state, "Czas na wyjście");

    for (const ZoneView& z : zone_views(quiet().main_status())) EXPECT_EQ(z.state, "Rozbrojony");
    for (const ZoneView& z : zone_views(service().main_status())) EXPECT_EQ(z.state, "Tryb serwisowy");
}

TEST_F(StatusViewRules, ServiceSliderFollowsEverySeventhFrame)
{
    int count = 0;
    // Six frames give nothing. The seventh gives the slider position and sets the counter back to
    // 0, so the next six give nothing again.
    for (int frame = 1; frame <= 6; ++frame) EXPECT_FALSE(service_slider_position(count, true)) << frame;
    EXPECT_EQ(service_slider_position(count, true), std::optional<bool>(true));
    EXPECT_EQ(count, 0);
    for (int frame = 1; frame <= 6; ++frame) EXPECT_FALSE(service_slider_position(count, false)) << frame;
    EXPECT_EQ(service_slider_position(count, false), std::optional<bool>(false));
}

TEST_F(StatusViewRules, NetMonitorEmptiesPastTwoThousandLines)
{
    // The monitor is emptied only above 2000 lines.
    EXPECT_FALSE(net_monitor_must_empty(2000));
    EXPECT_TRUE(net_monitor_must_empty(2001));
}

TEST_F(StatusViewRules, ModuleVersionsShowOneDecimal)
{
    ModuleTable stored{};
    // Versions are tenths shown with one decimal: 25 gives 2.5, 123 gives 12.3 and -5 gives -0.5.
    // The grids here follow slots 10, 8, 14, 13, 12 and 6.
    for (int slot : {8, 10, 11, 12, 13, 14}) stored.entries[slot].state = module_state_connected;
    stored.entries[10].software_version = 25;
    stored.entries[10].hardware_version = 123;
    stored.entries[8].software_version = -5;
    stored.entries[14].software_version = 7;
    stored.entries[13].software_version = 9;
    stored.entries[12].state = module_state_no_connection;
    const GridTexts cells = module_version_texts(stored);
    EXPECT_EQ(rows_of(cells, "kv4stat"), (std::map<int, std::string>{{1, "2.5"}, {2, "12.3"}}));
    EXPECT_EQ(rows_of(cells, "peloqstat")[1], "-0.5");
    EXPECT_EQ(rows_of(cells, "expo2online")[1], "0.7");
    EXPECT_EQ(rows_of(cells, "expo1online")[1], "0.9");
    EXPECT_TRUE(rows_of(cells, "expi2online").empty());   // no connection: left alone
    // Slot 6, with version 0, shows the too-low-version text, while 20 shows 2.0. When slot 6 has
    // no connection its row is left alone.
    EXPECT_EQ(rows_of(cells, "qxstat")[1], "Za niska wersja");

    stored.entries[6].software_version = 20;
    EXPECT_EQ(rows_of(module_version_texts(stored), "qxstat")[1], "2.0");
    stored.entries[6].state = module_state_no_connection;
    EXPECT_TRUE(rows_of(module_version_texts(stored), "qxstat").empty());
}

TEST_F(StatusViewRules, KeypadRows)
{
    const StatusFrame online = modules_online();
    const ModuleTable table = module_block_of(online);
    EXPECT_EQ(rows_of(keypad_status_texts(online, table, 1), "lcdonline"),
              (std::map<int, std::string>{{0, "Jest"}, {1, "2.3"}, {2, "4.7"}, {3, "przerwa"}, {4, "13.7"},
                                          {5, "Zamkniety"}, {6, "-2"}}));

    ModuleTable versions = table;
    for (const auto& [version, shown] : {std::pair{25, "2.5"}, std::pair{123, "12.3"}, std::pair{-5, "-0.5"}}) {
        // The hardware version is stored as a signed byte, so -5 survives the cast.
        versions.entries[1].hardware_version = static_cast<std::int8_t>(version);
        EXPECT_EQ(rows_of(keypad_status_texts(online, versions, 1), "lcdonline")[1], shown);
    }

    const StatusFrame troubled = modules_troubled();
    EXPECT_EQ(rows_of(keypad_status_texts(troubled, module_block_of(troubled), 1), "lcdonline"),
              (std::map<int, std::string>{{0, "Brak"}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}}));
    // Keypads are numbered 1 to 4, so 0 and 5 give no cells.
    EXPECT_TRUE(keypad_status_texts(online, table, 0).empty());
    EXPECT_TRUE(keypad_status_texts(online, table, 5).empty());
}

TEST_F(StatusViewRules, PowerSupplyRowsMappedByName)
{
    const StatusFrame online = modules_online();
    const ModuleTable table = module_block_of(online);
    // These are the frame's power-supply values in volts, amperes and amp-hours. The last row is
    // the fault code's text with its number.
    EXPECT_EQ(rows_of(power_supply_texts(online, table), "tovra"),
              (std::map<int, std::string>{{0, "Jest"}, {1, "13.7"}, {2, "1.23"}, {3, "13.1"}, {4, "0.4"}, {5, "7.2"},
                                          {6, "31"}, {7, "AKU błąd ładowania:3"}}));

    struct Case { std::uint8_t code; const char* shown; };
    // Codes 1 to 6 have a text followed by the number, 0 shows "Ok", and any other code shows only
    // its number.
    const Case cases[] = {{0, "Ok"}, {1, "AKU niedoładowany:1"}, {6, "Napięcie wysokie:6"}, {7, "7"}, {9, "9"}, {255, "255"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        StatusFrame f = online;
        // Byte 534 holds the power supply's fault code.
        put(f, 518 + 16, {c.code});
        EXPECT_EQ(rows_of(power_supply_texts(f, table), "tovra")[7], c.shown);
    }

    ModuleTable lost = table;
    lost.entries[7].state = module_state_no_connection;
    // With no connection, every row is blanked with five spaces.
    for (const auto& [row, shown] : rows_of(power_supply_texts(online, lost), "tovra")) EXPECT_EQ(shown, "     ") << row;
}

TEST_F(StatusViewRules, CameraRows)
{
    const StatusFrame online = modules_online();
    ModuleTable table = module_block_of(online);
    const GridTexts cells = camera_texts(online, table);
    EXPECT_EQ(rows_of(cells, "peloqstat")[0], "Jest");
    // Column 1, rows 1 to 4, follows the video bits and column 2 the motion bits. Here those are
    // video on 1 and 2 and motion on 3.
    EXPECT_EQ(rows_of(cells, "mms_status", 1),
              (std::map<int, std::string>{{1, "Jest"}, {2, "Jest"}, {3, "Brak"}, {4, "Brak"}}));
    EXPECT_EQ(rows_of(cells, "mms_status", 2),
              (std::map<int, std::string>{{1, "Brak"}, {2, "Brak"}, {3, "Jest"}, {4, "Brak"}}));

    // Losing slot 8 shows "Brak" and empties the motion column.
    table.entries[8].state = module_state_no_connection;
    const GridTexts lost = camera_texts(online, table);
    EXPECT_EQ(rows_of(lost, "peloqstat")[0], "Brak");
    for (const auto& [row, shown] : rows_of(lost, "mms_status", 2)) EXPECT_EQ(shown, "") << row;
}

TEST_F(StatusViewRules, RadioReceiver)
{
    const StatusFrame online = modules_online();
    ModuleTable table = module_block_of(online);
    const RadioResultTexts results = fetch_radio_result_texts();
    const RadioReceiverView v = radio_receiver_view(online, table, results, "");
    EXPECT_EQ(rows_of(v.cells, "kv4stat"),
              (std::map<int, std::string>{{0, "Jest"}, {3, "Ok"}, {4, "5"}, {5, "niska"}, {6, "on"}, {7, "off"},
                                          {8, "on"}, {9, "off"}}));
    EXPECT_EQ(v.status_text, std::optional<std::string>("Pilot został skasowany"));
    EXPECT_EQ(v.shapes_red, (std::optional<std::array<bool, 4>>({true, false, false, false})));

    struct Case { const char* name; std::uint8_t byte2; std::uint8_t result; const char* row0; const char* row3;
                  std::optional<std::string> status; };
    const Case cases[] = {
        {"programming, result 6", 0x10, 6, "Programowanie", "Ok", "Zakończenie trybu programowania pilotów"},
        {"bit 5 of the supply", 0x60, 0, "Jest", "Czasowa blokada wysyłania e-mail", std::nullopt},
        {"bit 6 of the supply", 0x40, 0, "Jest", "Czasowa blokada dzwonienia", std::nullopt},
        {"a result without a text shows its number", 0x00, 7, "Jest", "Ok", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFrame f = online;
        put(f, 516, {c.byte2, c.result});
        const RadioReceiverView r = radio_receiver_view(f, table, results, "");
        EXPECT_EQ(rows_of(r.cells, "kv4stat")[0], c.row0);
        EXPECT_EQ(rows_of(r.cells, "kv4stat")[3], c.row3);
        EXPECT_EQ(r.status_text, c.status);
    }

    StatusFrame no_remote = online;
    // With remote number 0 there is no remote row.
    put(no_remote, 514, {0x00});
    EXPECT_EQ(rows_of(radio_receiver_view(no_remote, table, results, "").cells, "kv4stat").count(5), 0u);

    // After the link is lost, a previous "Jest" still draws the ten rows but no status text or
    // shapes. A previous "Brak" draws nothing.
    table.entries[10].state = module_state_no_connection;
    const RadioReceiverView lost = radio_receiver_view(online, table, results, "Jest");
    EXPECT_EQ(rows_of(lost.cells, "kv4stat").size(), 10u);
    EXPECT_FALSE(lost.status_text);
    EXPECT_FALSE(lost.shapes_red);
    EXPECT_TRUE(radio_receiver_view(online, table, results, "Brak").cells.empty());
}

TEST_F(StatusViewRules, Expanders)
{
    const StatusFrame online = modules_online();
    const ModuleTable table = module_block_of(online);
    // Slot 11 fills the input expander grid and slot 13 the output one. Slot 10 is not an expander
    // and gives no cells.
    EXPECT_EQ(rows_of(expander_texts(table, 11), "expi1online"),
              (std::map<int, std::string>{{0, "Jest"}, {3, "Otwarty"}, {4, "Awaria AUX Awaria pullup"}}));
    EXPECT_EQ(rows_of(expander_texts(table, 13), "expo1online"),
              (std::map<int, std::string>{{0, "Jest"}, {3, "Zamknięty"}, {4, "Awaria AUX "}}));

    const StatusFrame troubled = modules_troubled();
    EXPECT_EQ(rows_of(expander_texts(module_block_of(troubled), 13), "expo1online"),
              (std::map<int, std::string>{{0, "Brak"}, {1, ""}, {2, ""}, {3, ""}}));
    EXPECT_TRUE(expander_texts(table, 10).empty());
}

} // namespace
