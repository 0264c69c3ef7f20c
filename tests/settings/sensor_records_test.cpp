// sensor_records_test.cpp - the rules of the sensor pages without windows: golden defaults of
// the temperature sensors, the analog input, both thermostats and the internet module (bytes
// from the format's tables), the offset and scale conversions, the gauge's range, the hysteresis
// check, the day copy, the keypad copy and the start-up report of a missing passphrase.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "panel/status_view_rules.h"
#include "settings/analog_input.h"
#include "settings/net_module.h"
#include "settings/temp_sensors.h"
#include "settings/thermostats.h"
#include "support/configuration_state.h"
#include "support/recording_reporter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies an object's raw bytes, as bytes_of exposes them, into a vector so whole records and
// slices compare with EXPECT_EQ and print on failure.
template <class T>
Bytes bytes(const T& record)
{
    const auto span = bytes_of(record);
    return {span.begin(), span.end()};
}

// Returns the n bytes starting at offset; every caller here keeps offset + n within b.
Bytes at(const Bytes& b, std::size_t offset, std::size_t n) { return {b.begin() + offset, b.begin() + offset + n}; }

// Gives a float's four bytes in the machine's own order, so a computed scale can be compared with
// the golden bytes of a record field.
Bytes float_bytes(float value)
{
    Bytes b(4);
    std::memcpy(b.data(), &value, 4);
    return b;
}

// Every byte of `after` outside the listed ranges equals `before`.
void expect_rest_unchanged(const Bytes& before, const Bytes& after, std::initializer_list<std::pair<std::size_t, std::size_t>> changed)
{
    // ASSERT_EQ returns from this helper at once on a size mismatch, so the loop below never
    // indexes past the shorter vector.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        bool inside = false;
        // Each pair is (first byte, count), and byte i is exempt when any range covers it; for
        // example {24, 18} exempts bytes 24 to 41.
        for (const auto& [first, count] : changed) inside = inside || (i >= first && i < first + count);
        if (!inside) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
}

struct SensorRecords : testing::Test {
    // gtest builds a fresh fixture for each test, so each test body starts with its own
    // ConfigurationState.
    ConfigurationState state;
};

} // namespace

TEST_F(SensorRecords, TempSensorDefaultsWriteTheirFieldsOnly)
{
    TempSensor sensor;
    // The 0xA5 fill marks every byte the defaults leave alone, so expect_rest_unchanged can tell
    // those bytes from written zeros.
    std::memset(&sensor, 0xA5, sizeof sensor);
    const Bytes before = bytes(sensor);
    temp_sensor_set_defaults(sensor, 3);
    const Bytes after = bytes(sensor);
    // The 21-byte name field holds the sensor number after the text and is zero-padded to its end.
    EXPECT_EQ(at(after, 0, 21), (Bytes{0x63, 0x7A, 0x75, 0x6A, 0x6E, 0x69, 0x6B, 0x20, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0}));   // "czujnik 3"
    // Bytes 24..39 and 40..41 together make up the {24, 18} range exempted below, so bytes 21..23
    // and 42..283 must keep the fill.
    EXPECT_EQ(at(after, 24, 16), (Bytes{0x00, 0x00, 0xC6, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00,
                                        0x80, 0x3F}));
    EXPECT_EQ(at(after, 40, 2), (Bytes{0x02, 0x02}));
    EXPECT_EQ(at(after, 284, 3), (Bytes{0x1E, 0x00, 0x00}));
    expect_rest_unchanged(before, after, {{0, 21}, {24, 18}, {284, 3}});

    // The global table numbers its names from 1, so index n holds "czujnik " followed by n + 1.
    temp_sensors_set_defaults();
    for (int n = 0; n < temp_sensor_count; ++n)
        EXPECT_EQ(std::string(temp_sensors[n].name), "czujnik " + std::to_string(n + 1));
}

TEST_F(SensorRecords, TempOffsetIsHalfDegreesTruncatedTowardZero)
{
    // Offsets are stored in half-degree units: 7 units give 3.5 degrees and -3 give -1.5.
    EXPECT_EQ(temp_offset_degrees(7), 3.5);
    EXPECT_EQ(temp_offset_degrees(-3), -1.5);
    struct Case { double degrees; std::int8_t units; };
    // The reverse conversion doubles and truncates toward zero (0.75 gives 1.5, then 1; -0.75
    // gives -1). It saturates at the int8 limits for ±1000 and maps NaN to 0.
    const Case cases[] = {{-1.5, -3}, {5.0, 10}, {-5.0, -10}, {0.75, 1}, {-0.75, -1}, {0.0, 0},
                          {1000.0, 127}, {-1000.0, -128}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(temp_offset_units(c.degrees), c.units) << c.degrees;
}

TEST_F(SensorRecords, AnalogDefaultsClearTheRecord)
{
    AnalogInput input;
    // Filling with 0xFF makes the comparison prove that every byte outside the four groups is
    // cleared to zero.
    std::memset(&input, 0xFF, sizeof input);
    analog_input_set_defaults(input);
    Bytes expected(sizeof input, 0);
    // The four bytes at offset 36 equal the scale bytes the next test expects for the "0 to 10 V"
    // case.
    const Bytes set[] = {{0x10, 0x27}, {0x64, 0x00}, {0x56, 0, 0, 0, 0}, {0x6F, 0x12, 0x83, 0x3A}};
    const std::size_t offsets[] = {22, 26, 30, 36};
    for (std::size_t k = 0; k < std::size(set); ++k) std::copy(set[k].begin(), set[k].end(), expected.begin() + offsets[k]);
    EXPECT_EQ(bytes(input), expected);
    EXPECT_FALSE(analog_scaling_on(input));
}

TEST_F(SensorRecords, AnalogScaleAndGauge)
{
    struct Case {
        const char* name;
        double at_0, at_10000;
        Bytes scale;
        double gauge_min, gauge_max;
    };
    // Equal values give a scale of zero and a gauge of zero width rather than a failure.
    const Case cases[] = {
        {"0 to 10 V", 0.0, 10.0, {0x6F, 0x12, 0x83, 0x3A}, 0.0, 10.0},
        {"falling 20 to 4", 20.0, 4.0, {0x17, 0xB7, 0xD1, 0xBA}, 4.0, 20.0},
        {"both equal: scale 0, zero width", 5.0, 5.0, {0, 0, 0, 0}, 5.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale comes from the values at 0 mV and 10000 mV. analog_value_at_full_scale must
        // rebuild the 10000 mV value from value_at_0mv and that scale, within 1e-4.
        const float scale = analog_scale(c.at_0, c.at_10000);
        EXPECT_EQ(float_bytes(scale), c.scale);
        AnalogInput input{};
        input.scale = scale;
        input.value_at_0mv = static_cast<float>(c.at_0);
        EXPECT_NEAR(analog_value_at_full_scale(input), c.at_10000, 1e-4);
        // With scaling on, the gauge spans the smaller to the larger of the two values, so the
        // falling 20-to-4 case shows 4..20. With scaling off, the values and unit are ignored and
        // the dial reads 0..10000 mV.
        const AnalogGaugeSetting scaled = analog_gauge_setting(true, c.at_0, c.at_10000, "bar");
        EXPECT_EQ(scaled.minimum, c.gauge_min);
        EXPECT_EQ(scaled.maximum, c.gauge_max);
        EXPECT_EQ(scaled.dial_text, "bar");
        const AnalogGaugeSetting raw = analog_gauge_setting(false, c.at_0, c.at_10000, "bar");
        EXPECT_EQ(raw.minimum, 0.0);
        EXPECT_EQ(raw.maximum, 10000.0);
        EXPECT_EQ(raw.dial_text, "mV");
    }
    EXPECT_EQ(analog_row_caption("V"), "Wejście AI [V]");
    EXPECT_EQ(analog_row_caption_typed("bar"), "Wejście AI [bar]");
}

TEST_F(SensorRecords, HighAlarmBelowTheHysteresisIsRaised)
{
    struct Case { std::uint16_t high, hysteresis; bool raised; std::uint16_t stored; };
    // A high alarm below the hysteresis is raised to it and the call returns true. An equal or
    // higher alarm is left as it is and the call returns false. So 0 with hysteresis 50 becomes
    // 50.
    const Case cases[] = {{80, 100, true, 100}, {100, 100, false, 100}, {200, 100, false, 200}, {0, 50, true, 50}};
    for (const Case& c : cases) {
        AnalogInput input{};
        input.high_alarm = c.high;
        input.hysteresis = c.hysteresis;
        EXPECT_EQ(raise_high_alarm_to_hysteresis(input), c.raised) << c.high;
        EXPECT_EQ(input.high_alarm, c.stored) << c.high;
    }
}

TEST_F(SensorRecords, ThermostatDefaultsGiveTheGoldenRecords)
{
    // The 0xFF fill proves the defaults write every byte of each record, including the zero name
    // and the padding.
    std::memset(thermostats, 0xFF, sizeof thermostats);
    set_default_thermostats(thermostats);
    const Bytes presets = {0x00, 0x00, 0xB8, 0x41, 0x00, 0x00, 0xA8, 0x41, 0x00, 0x00,
                           0xA0, 0x41, 0x00, 0x00, 0x98, 0x41, 0x00, 0x00, 0x20, 0x41};
    const Bytes day = {0x06, 0x00, 0x00, 0x07, 0x1E, 0x03, 0x10, 0x00, 0x01, 0x16, 0x00, 0x02};
    // Only the 16-byte head at offset 21 differs between the thermostats. The name, the three
    // bytes at 37, the 20 preset bytes at 40 and each 12-byte day from 60 are the same in each
    // record.
    const Bytes heads[] = {{0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x01, 0, 0},
                           {0, 0, 0x01, 0, 0, 0, 0x01, 0, 0x01, 0, 0, 0x01, 0x01, 0x01, 0, 0}};
    for (int t = 0; t < thermostat_count; ++t) {
        SCOPED_TRACE(t);
        const Bytes record = bytes(thermostats[t]);
        EXPECT_EQ(at(record, 0, 21), Bytes(21, 0));
        EXPECT_EQ(at(record, 21, 16), heads[t]);
        EXPECT_EQ(at(record, 37, 3), Bytes(3, 0));
        EXPECT_EQ(at(record, 40, 20), presets);
        // Day d starts at 60 + 12·d, so day 2 starts at 84.
        for (int d = 0; d < thermostat_days; ++d) EXPECT_EQ(at(record, 60 + 12 * d, 12), day) << d;
    }
}

TEST_F(SensorRecords, SwitchTimesShowInsideTheDay)
{
    struct Case { ThermostatSwitchPoint point; int hour, minute; };
    // An hour or minute past 23 or 59 shows as 23:59 (24:60 and 255:255 alike), and a valid time
    // shows unchanged. The third field plays no part in the shown time.
    const Case cases[] = {{{24, 60, 9}, 23, 59}, {{255, 255, 0}, 23, 59}, {{23, 59, 4}, 23, 59}, {{0, 0, 0}, 0, 0},
                          {{7, 30, 3}, 7, 30}};
    for (const Case& c : cases) {
        const SwitchTime shown = shown_switch_time(c.point);
        EXPECT_EQ(shown.hour, c.hour);
        EXPECT_EQ(shown.minute, c.minute);
    }
}

TEST_F(SensorRecords, DayCopyStaysInsideItsRecord)
{
    ThermostatRecord record;
    // Byte i gets i modulo 256, so each copied day can be traced back to the bytes it came from.
    for (std::size_t i = 0; i < sizeof record; ++i) bytes_of(record)[i] = static_cast<std::uint8_t>(i);
    const ThermostatRecord original = record;
    copy_day_to_other_days(record, 2);
    // Day 2 starts at 60 + 24 = 84 in the original record.
    const Bytes tuesday = at(bytes(original), 60 + 24, 12);
    const Bytes copied = bytes(record);
    for (int d = 0; d < thermostat_days; ++d) EXPECT_EQ(at(copied, 60 + 12 * d, 12), tuesday) << d;
    // The 60 bytes before the day table must not change.
    EXPECT_EQ(at(copied, 0, 60), at(bytes(original), 0, 60));

    // A day index outside the table makes the call leave the whole record as it was.
    for (int day : {-1, 7, 100}) {
        ThermostatRecord untouched = original;
        copy_day_to_other_days(untouched, day);
        EXPECT_EQ(bytes(untouched), bytes(original)) << day;
    }
}

TEST_F(SensorRecords, KeypadCopyWritesBothHeadsIntoEveryKeypad)
{
    // The i·7+1 pattern gives neighbouring bytes different values, so a copy shifted by even one
    // byte would not match.
    for (std::size_t i = 0; i < sizeof thermostats; ++i) bytes_of(thermostats)[i] = static_cast<std::uint8_t>(i * 7 + 1);
    std::memset(keypad_settings, 0x33, sizeof keypad_settings);
    copy_thermostats_to_keypads(thermostats, keypad_settings);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Bytes keypad = bytes(keypad_settings[k]);
        // Only the first 32 bytes of each thermostat record go to each keypad: the first at 2578
        // and the second at 2610. The 64 bytes from 2578 to 2641 are all that may change.
        EXPECT_EQ(at(keypad, 2578, 32), at(bytes(thermostats[0]), 0, 32));
        EXPECT_EQ(at(keypad, 2610, 32), at(bytes(thermostats[1]), 0, 32));
        Bytes rest = keypad;
        rest.erase(rest.begin() + 2578, rest.begin() + 2642);
        // Cutting out the 64 written bytes leaves the rest of the keypad record, which must still
        // be all 0x33.
        EXPECT_EQ(rest, Bytes(sizeof(KeypadSettings) - 64, 0x33));
    }
}

TEST_F(SensorRecords, NetModuleDefaultsTakeThePassphraseSetting)
{
    struct Case {
        const char* name;
        const char* setting;
        Bytes passphrase;   // bytes 34..65
    };
    // The shipped passphrase is 15 characters, zero-padded to the 32-byte field.
    Bytes shipped(32, 0);
    std::memcpy(shipped.data(), "kelvo_strandupy", 15);
    Bytes forty_cut(32);
    // The letters a to z repeat, and the 40-character setting is cut to its first 32 characters
    // with no terminating NUL.
    for (int i = 0; i < 32; ++i) forty_cut[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + i % 26);
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += static_cast<char>('a' + i % 26);
    Bytes polish(32, 0);
    const Bytes polish_text = {'z', 0xB3, 'y', '?', 'x'};   // "zły☃x": CP1250 has no snowman
    std::copy(polish_text.begin(), polish_text.end(), polish.begin());
    const Case cases[] = {
        {"shipped value", "kelvo_strandupy", shipped},
        {"missing: empty", "", Bytes(32, 0)},
        {"40 characters: the first 32, no NUL", forty.c_str(), forty_cut},
        {"outside the code page: ?", "zły☃x", polish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs its own settings before calling the defaults, which take the
        // passphrase from the installed settings.
        ProgramSettings settings = settings_with_shipped_keys();
        settings.default_wifi_passphrase = c.setting;
        install_program_settings(settings);
        NetModuleSettings module;
        // The 0xEE fill makes the comparison prove that every byte other than the head, the
        // passphrase and byte 66 is cleared.
        std::memset(&module, 0xEE, sizeof module);
        net_module_set_defaults(module);
        Bytes expected(sizeof module, 0);
        const Bytes head = {0x01, 0x01, 0x71, 0x78, 0x6E, 0x65, 0x74};   // 1, 1, "qxnet"
        std::copy(head.begin(), head.end(), expected.begin());
        std::copy(c.passphrase.begin(), c.passphrase.end(), expected.begin() + 34);
        // Byte 66 is 0x01 in every case, whatever the passphrase.
        expected[66] = 0x01;
        EXPECT_EQ(bytes(module), expected);
    }
}

TEST_F(SensorRecords, MissingPassphraseSettingIsReportedByNameOnly)
{
    RecordingReporter reporter;
    ProgramSettings settings = settings_with_shipped_keys();
    settings.default_wifi_passphrase = "kelvo_strandupy";
    install_program_settings(settings);
    // With a passphrase set, nothing is reported. After clearing it and installing again, exactly
    // one error box appears, and its text names the [Defaults] wifi_passphrase setting.
    report_missing_wifi_passphrase();
    EXPECT_TRUE(reporter.boxes().empty());

    settings.default_wifi_passphrase.clear();
    install_program_settings(settings);
    report_missing_wifi_passphrase();
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_NE(reporter.boxes()[0].text.find("[Defaults] wifi_passphrase"), std::string::npos);
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
}
