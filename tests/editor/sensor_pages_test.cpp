// sensor_pages_test.cpp - the pages "Temperatura", "Wejście analogowe", "Termostaty pokojowe" and
// the internet module's sheet in the offscreen program windows with the hub wired: the pinned
// bytes of a new configuration, records shown by index, the analog checks and the gauge (F2),
// the keypad copy, the SSID and passphrase fields (F3), the round trip and the damaged records,
// the module tree, and the passphrase kept out of every report.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <cstring>
#include <array>
#include <functional>
#include <limits>

#include "editor/pages/analog_input_page.h"
#include "editor/pages/temperature_page.h"
#include "editor/pages/thermostats_page.h"
#include "editor/shell/program_start.h"
#include "editor/pages/online_page.h"
#include "editor_fixture.h"
#include "panel/status_views.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/net_module_sheet.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "image/text_field.h"
#include "settings/analog_input.h"
#include "settings/thermostats.h"
#include "panel/status_view_rules.h"
#include "support/configuration_state.h"
#include "support/field_text.h"
#include "support/image_builder.h"
#include "support/live_view_frames.h"
#include "views/analog_gauge.h"
#include "views/live_grid.h"
#include "views/qt_status_views.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const shipped_passphrase = "kelvo_strandupy";

Bytes image_thermostats() { return {std::begin(config_image.thermostats), std::end(config_image.thermostats)}; }

template <class T>
Bytes bytes(const T& record)
{
    const auto span = bytes_of(record);
    return {span.begin(), span.end()};
}

Bytes at(const Bytes& b, std::size_t offset, std::size_t n) { return {b.begin() + offset, b.begin() + offset + n}; }

Bytes text_bytes(const std::string& text, std::size_t size)
{
    Bytes b(size, 0);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), size)), b.begin());
    return b;
}

Bytes golden_wire_sensor(int number, const Bytes& loaded)
{
    Bytes b = loaded;
    const Bytes name = text_bytes("czujnik " + std::to_string(number), 21);
    std::copy(name.begin(), name.end(), b.begin());
    const Bytes values = {0x00, 0x00, 0xC6, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x20, 0x41, 0x00, 0x00, 0x80, 0x3F, 0x02, 0x02};
    std::copy(values.begin(), values.end(), b.begin() + 24);
    const Bytes tail = {0x1E, 0x00, 0x00};
    std::copy(tail.begin(), tail.end(), b.begin() + 284);
    return b;
}

Bytes golden_analog_input()
{
    Bytes b(224, 0);
    const std::pair<std::size_t, Bytes> set[] = {
        {22, {0x10, 0x27}}, {26, {0x64, 0x00}}, {28, {0xC8, 0x00}}, {30, {0x56, 0, 0, 0, 0}}, {36, {0x6F, 0x12, 0x83, 0x3A}}};
    for (const auto& [offset, value] : set) std::copy(value.begin(), value.end(), b.begin() + offset);
    return b;
}

Bytes golden_thermostats()
{
    Bytes b(288, 0);
    const Bytes heads[] = {{0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x01, 0, 0},
                           {0, 0, 0x01, 0, 0, 0, 0x01, 0, 0x01, 0, 0, 0x01, 0x01, 0x01, 0, 0}};
    const Bytes presets = {0x00, 0x00, 0xB8, 0x41, 0x00, 0x00, 0xA8, 0x41, 0x00, 0x00,
                           0xA0, 0x41, 0x00, 0x00, 0x98, 0x41, 0x00, 0x00, 0x20, 0x41};
    const Bytes day = {0x06, 0x00, 0x00, 0x07, 0x1E, 0x03, 0x10, 0x00, 0x01, 0x16, 0x00, 0x02};
    for (std::size_t t = 0; t < 2; ++t) {
        const std::size_t r = 144 * t;
        std::copy(heads[t].begin(), heads[t].end(), b.begin() + r + 21);
        std::copy(presets.begin(), presets.end(), b.begin() + r + 40);
        for (std::size_t d = 0; d < 7; ++d) std::copy(day.begin(), day.end(), b.begin() + r + 60 + 12 * d);
    }
    return b;
}

Bytes golden_wifi()
{
    Bytes b(87, 0);
    const Bytes head = {0x01, 0x01, 0x71, 0x78, 0x6E, 0x65, 0x74, 0x00};
    std::copy(head.begin(), head.end(), b.begin());
    const Bytes pass = {0x6B, 0x65, 0x6C, 0x76, 0x6F, 0x5F, 0x73, 0x74, 0x72, 0x61, 0x6E, 0x64, 0x75, 0x70, 0x79, 0x00};
    std::copy(pass.begin(), pass.end(), b.begin() + 34);
    b[66] = 0x01;
    return b;
}

Bytes float_bytes(float value)
{
    Bytes b(4);
    std::memcpy(b.data(), &value, 4);
    return b;
}

struct SensorPages : EditorTestWithData {
    ConfigurationState state;
    std::unique_ptr<ProgramWindows> program;

    SensorPages()
    {
        install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
        program = std::make_unique<ProgramWindows>();
        main_window_instance->show();
        reporter.clear();
    }
    ~SensorPages() override { program.reset(); }

    static MainWindow& w() { return *main_window_instance; }
    static TemperaturePage& temp() { return page_of<TemperaturePage>(w()); }
    static AnalogInputPage& analog() { return page_of<AnalogInputPage>(w()); }
    static ThermostatsPage& thermo() { return page_of<ThermostatsPage>(w()); }
    static NetModuleSheet& net_sheet() { return page_of<NetModuleSheet>(w()); }

    static void show_page(QWidget* control)
    {
        for (int i = 0; i < main_window_instance->pager_pages->count(); ++i)
            if (main_window_instance->pager_pages->widget(i)->isAncestorOf(control)) main_window_instance->pager_list->setCurrentRow(i);
    }
    static void click(QButtonGroup* group, int item)
    {
        show_page(group->button(item));
        group->button(item)->click();
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        show_page(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void choose_day(int day)
    {
        thermo().day_combo->setCurrentIndex(day);
        emit thermo().day_combo->activated(day);   // as the user's choice arrives
    }
    static Bytes packed(std::string_view label)
    {
        EXPECT_EQ(pack_config_image(), 52412);
        return image_section(label);
    }
    bool any_report_holds(const std::string& secret) const
    {
        for (const std::string& s : reporter.statuses())
            if (s.find(secret) != std::string::npos) return true;
        for (const auto& m : reporter.messages())
            if (m.line.find(secret) != std::string::npos || m.caption.find(secret) != std::string::npos) return true;
        for (const std::string& l : reporter.log_lines())
            if (l.find(secret) != std::string::npos) return true;
        for (const auto& b : reporter.boxes())
            if (b.text.find(secret) != std::string::npos) return true;
        return false;
    }
};

} // namespace

// ----------------------------------------------------------------------------------------------
// New configuration

TEST_F(SensorPages, NewConfigurationShowsAndPacksTheDefaults)
{
    const auto shows_defaults = [&](const char* when, int shown_sensor, const std::array<Bytes, 4>& loaded) {
        SCOPED_TRACE(when);
        EXPECT_EQ(temp().name_edit->text(), QStringLiteral("czujnik %1").arg(shown_sensor + 1));
        EXPECT_EQ(temp().sensor_buttons->checkedId(), shown_sensor);
        EXPECT_EQ(temp().alarm1_kind_buttons->checkedId(), 2);
        EXPECT_EQ(temp().alarm1_kind_buttons->checkedButton()->text(), "Brak alarmu");
        EXPECT_EQ(analog().unit_edit->text(), "V");
        EXPECT_EQ(analog().value_at_full_scale->value(), 10.0);
        EXPECT_EQ(thermo().thermostat_buttons->checkedId(), 0);
        EXPECT_EQ(thermo().day_combo->currentText(), "Niedziela");
        EXPECT_EQ(thermo().switch_times[1]->time(), QTime(7, 30));
        EXPECT_EQ(page_of<OnlinePage>(w()).gauge->dial_text(), "mV");
        EXPECT_EQ(cell_text(page_of<OnlinePage>(w()).status_grid, row_analog_input, 0), QString::fromUtf8("Wejście AI [V]"));
        EXPECT_EQ(net_sheet().ssid->text(), "qxnet");
        EXPECT_EQ(net_sheet().passphrase->echoMode(), QLineEdit::Password);
        const Bytes wire = packed("WIRE");
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(at(wire, 288 * static_cast<std::size_t>(n), 288), golden_wire_sensor(n + 1, loaded[n])) << n;
        EXPECT_EQ(image_section("ANINP"), golden_analog_input());
        EXPECT_EQ(image_thermostats(), golden_thermostats());
        EXPECT_EQ(image_section("WIFI"), golden_wifi());
    };
    shows_defaults("start-up", 0, {Bytes(288, 0), Bytes(288, 0), Bytes(288, 0), Bytes(288, 0)});

    // Another configuration on the pages, as a loaded file leaves them.
    for (int n = 0; n < 4; ++n) {
        TempSensor& s = temp_sensors[n];
        for (std::size_t i = 0; i < sizeof s; ++i) bytes_of(s)[i] = static_cast<std::uint8_t>(i + n);
        put_text(s.name, "Salon");
        s.options = 0xA5;
        s.alarm1_kind = 0;
        s.log_interval = 60;
        s.offset = 2;
        s.threshold1 = s.threshold2 = s.gradient_alarm = s.hysteresis = 2.5F;
    }
    const std::array<Bytes, 4> loaded = {bytes(temp_sensors[0]), bytes(temp_sensors[1]), bytes(temp_sensors[2]),
                                         bytes(temp_sensors[3])};
    put_text(thermostats[1].name, "Sypialnia");
    thermostats[1].active = 1;
    put_text(net_module_settings.ssid, "dom");
    put_text(analog_input.unit, "bar");
    show_config();
    temp().sensor_buttons->button(2)->click();
    thermo().thermostat_buttons->button(1)->click();
    w().new_action->trigger();
    // Each sensor keeps its options and blocks; the page still shows the sensor chosen.
    shows_defaults("Nowy", 2, loaded);
}

// ----------------------------------------------------------------------------------------------
// Records shown by index

TEST_F(SensorPages, SwitchingSensorsThermostatsAndDaysStoresTheShownRecordFirst)
{
    type(temp().name_edit, "Kuchnia");
    click(temp().sensor_buttons, 2);
    EXPECT_EQ(field_text(temp_sensors[0].name), "Kuchnia");
    EXPECT_EQ(temp().edited_sensor, 2);
    EXPECT_EQ(temp().name_edit->text(), "czujnik 3");
    type(temp().name_edit, "Garaz");
    click(temp().sensor_buttons, 0);
    EXPECT_EQ(field_text(temp_sensors[2].name), "Garaz");
    EXPECT_EQ(temp().name_edit->text(), "Kuchnia");

    // The same thermostat again stores nothing; the other one stores, then shows.
    type(thermo().name_edit, "Salon");
    click(thermo().thermostat_buttons, 0);
    EXPECT_EQ(field_text(thermostats[0].name), "");
    click(thermo().thermostat_buttons, 1);
    EXPECT_EQ(field_text(thermostats[0].name), "Salon");
    EXPECT_EQ(thermo().edited_thermostat, 1);
    EXPECT_FALSE(thermo().active_group->isChecked());
    EXPECT_EQ(thermo().inside_sensor->currentIndex(), 1);
    thermo().active_group->setChecked(true);   // thermostat 2 on, so its controls are enabled

    // A day switch stores the day shown.
    thermo().switch_times[0]->setTime(QTime(5, 15));
    thermo().switch_levels[0]->setCurrentIndex(4);
    choose_day(1);
    EXPECT_EQ(thermostats[1].week[0].points[0].hour, 5);
    EXPECT_EQ(thermostats[1].week[0].points[0].minute, 15);
    EXPECT_EQ(thermostats[1].week[0].points[0].level, 4);
    EXPECT_EQ(thermo().switch_times[0]->time(), QTime(6, 0));
    EXPECT_EQ(thermo().edited_day, 1);

    // "Skopiuj do pozostałych dni" on Tuesday, within thermostat 2 only.
    choose_day(2);
    thermo().switch_times[3]->setTime(QTime(23, 45));
    thermo().switch_levels[3]->setCurrentIndex(0);
    const Bytes first_before = bytes(thermostats[0]);
    thermo().copy_day_button->click();
    const ThermostatDay tuesday = thermostats[1].week[2];
    EXPECT_EQ(tuesday.points[3].hour, 23);
    EXPECT_EQ(tuesday.points[3].minute, 45);
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(std::memcmp(&thermostats[1].week[d], &tuesday, sizeof tuesday), 0) << d;
    EXPECT_EQ(bytes(thermostats[0]), first_before);
}

TEST_F(SensorPages, NowyShowsThermostatOneAndItsChoice)   // F1
{
    click(thermo().thermostat_buttons, 1);
    w().new_action->trigger();
    EXPECT_EQ(thermo().thermostat_buttons->checkedId(), 0);
    EXPECT_EQ(thermo().edited_thermostat, 0);
    type(thermo().name_edit, "Biuro");
    collect_config();
    EXPECT_EQ(field_text(thermostats[0].name), "Biuro");
    EXPECT_EQ(field_text(thermostats[1].name), "");
}

TEST_F(SensorPages, CollectCopiesBothThermostatsIntoEveryKeypad)
{
    type(thermo().name_edit, "Parter");
    click(thermo().thermostat_buttons, 1);
    thermo().active_group->setChecked(true);
    type(thermo().name_edit, "Pietro");
    ASSERT_EQ(pack_config_image(), 52412);
    for (const char* keypad : {"M_QMV1", "M_QMV2", "M_QMV3", "M_QMV4"}) {
        SCOPED_TRACE(keypad);
        const Bytes section = image_section(keypad);
        EXPECT_EQ(at(section, 2578, 32), at(bytes(thermostats[0]), 0, 32));
        EXPECT_EQ(at(section, 2610, 32), at(bytes(thermostats[1]), 0, 32));
        EXPECT_EQ(at(section, 2578, 7), text_bytes("Parter", 7));
        EXPECT_EQ(at(section, 2610, 7), text_bytes("Pietro", 7));
    }
}

// ----------------------------------------------------------------------------------------------
// Analog input

TEST_F(SensorPages, HighAlarmBelowTheHysteresisIsRaisedWithAWarning)
{
    analog().high_alarm->setValue(80);
    analog().hysteresis->setValue(100);
    collect_config();
    EXPECT_EQ(analog_input.high_alarm, 100);
    EXPECT_EQ(analog().high_alarm->value(), 100);
    EXPECT_EQ(reporter.last_status(), "Błąd: histereza wejścia analogowego za duża");
    EXPECT_EQ(reporter.default_beeps(), 1);

    reporter.clear();
    collect_config();
    EXPECT_TRUE(reporter.statuses().empty());
    EXPECT_EQ(reporter.default_beeps(), 0);
}

TEST_F(SensorPages, GaugeFollowsTheScalingOptionAfterShowAndCollect)   // F2
{
    using namespace live_view_frames;
    collect_config();
    StatusFrame frame = quiet();
    put(frame, 108, {0x88, 0x13, 0x00, 0x00});   // raw 5000 mV
    status_views().ShowMainStatus(frame);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->minimum(), 0.0);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->maximum(), 10000.0);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->dial_text(), "mV");
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->shown_value(), 5000.0);

    analog().options->item(1)->setCheckState(Qt::Checked);
    analog().value_at_0mv->setValue(20.0);
    analog().value_at_full_scale->setValue(4.0);
    type(analog().unit_edit, "mA");
    EXPECT_EQ(cell_text(page_of<OnlinePage>(w()).status_grid, row_analog_input, 0), QString::fromUtf8("Wejście AI [mA]"));
    collect_config();
    EXPECT_EQ(float_bytes(analog_input.scale), (Bytes{0x17, 0xB7, 0xD1, 0xBA}));
    EXPECT_EQ(float_bytes(analog_input.value_at_0mv), (Bytes{0x00, 0x00, 0xA0, 0x41}));
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->minimum(), 4.0);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->maximum(), 20.0);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->dial_text(), "mA");
    show_config();
    EXPECT_EQ(analog().value_at_full_scale->value(), 4.0);
    EXPECT_NEAR(page_of<OnlinePage>(w()).gauge->minimum(), 4.0, 1e-4);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->maximum(), 20.0);

    // Both values equal: scale 0 and a gauge of zero width that still paints.
    analog().value_at_full_scale->setValue(20.0);
    collect_config();
    EXPECT_EQ(analog_input.scale, 0.0F);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->minimum(), 20.0);
    EXPECT_EQ(page_of<OnlinePage>(w()).gauge->maximum(), 20.0);
    page_of<OnlinePage>(w()).gauge->grab();
}

// ----------------------------------------------------------------------------------------------
// SSID and passphrase (F3)

TEST_F(SensorPages, SsidAndPassphraseNeverSpillIntoTheNextField)
{
    const std::string s20(20, 'S'), s32(32, 'T'), p32(32, 'P');
    struct Case {
        const char* name;
        std::string ssid, passphrase;
        Bytes ssid_field, passphrase_field;
    };
    const Case cases[] = {
        {"20 characters of SSID", s20, "haslo123", text_bytes(s20, 32), text_bytes("haslo123", 32)},
        {"32 characters of SSID", s32, "haslo123", text_bytes(s32, 32), text_bytes("haslo123", 32)},
        {"32 characters of passphrase", "dom", p32, text_bytes("dom", 32), text_bytes(p32, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net_module_settings.send_priority = 0;   // byte 66 "QX-NET"
        show_config();
        type(net_sheet().ssid, QString::fromStdString(c.ssid));
        type(net_sheet().passphrase, QString::fromStdString(c.passphrase));
        const Bytes wifi = packed("WIFI");
        EXPECT_EQ(at(wifi, 2, 32), c.ssid_field);
        EXPECT_EQ(at(wifi, 34, 32), c.passphrase_field);
        EXPECT_EQ(wifi[66], 0x00);
    }

    // Loaded fields of 32 bytes without a NUL are shown whole and stored back unchanged.
    std::memcpy(net_module_settings.ssid, s32.data(), 32);
    std::memcpy(net_module_settings.passphrase, p32.data(), 32);
    show_config();
    EXPECT_EQ(net_sheet().ssid->text().toStdString(), s32);
    EXPECT_EQ(net_sheet().passphrase->text().toStdString(), p32);
    const Bytes wifi = packed("WIFI");
    EXPECT_EQ(at(wifi, 2, 64), text_bytes(s32 + p32, 64));
}

// ----------------------------------------------------------------------------------------------
// Round trip and damaged records

TEST_F(SensorPages, PageValuesSurviveShowCollectAndPackTwice)
{
    for (int n = 0; n < 4; ++n) {
        TempSensor& s = temp_sensors[n];
        for (std::size_t i = 0; i < sizeof s; ++i) bytes_of(s)[i] = static_cast<std::uint8_t>(3 * i + n);
        text_to_field(n == 0 ? "Kotłownia przy łaźni" : "Łazienka", s.name);   // 20 characters, Polish letters
        s.threshold1 = 45.5F;
        s.threshold2 = -12.0F;
        s.gradient_alarm = -3.5F;
        s.hysteresis = 0.5F;
        s.alarm1_kind = 0;
        s.alarm2_kind = 1;
        s.options = static_cast<std::uint8_t>(0xF0 | n);
        s.log_interval = 1440;
        s.offset = static_cast<std::int8_t>(n == 0 ? -10 : 7);
    }
    AnalogInput& a = analog_input;
    for (std::size_t i = 0; i < sizeof a; ++i) bytes_of(a)[i] = static_cast<std::uint8_t>(5 * i + 1);
    text_to_field("Ciśnienie wody", a.name);
    a.low_alarm = 300;
    a.high_alarm = 9000;
    a.gradient_alarm = 500;
    a.hysteresis = 150;
    a.delay = 60000;
    put_text(a.unit, "bar");
    a.options = 0xFA;
    a.value_at_0mv = 0.0F;
    a.scale = analog_scale(0.0, 10.0);
    for (std::size_t i = 0; i < sizeof thermostats; ++i) bytes_of(thermostats)[i] = static_cast<std::uint8_t>(i & 1);
    for (int t = 0; t < 2; ++t) {
        ThermostatRecord& r = thermostats[t];
        text_to_field(t == 0 ? "Salon główny" : "Sypialnia", r.name);
        r.active = 1;
        r.inside_sensor = 3;
        r.outside_sensor = 4;
        r.actuator_output = 2;
        r.flags = 0xFE;   // bits 2..7 kept
        for (int k = 0; k < 5; ++k) r.presets[k] = 18.5F + static_cast<float>(k);
        for (int d = 0; d < 7; ++d)
            for (int p = 0; p < 4; ++p)
                r.week[d].points[p] = {static_cast<std::uint8_t>(d + 3 * p), static_cast<std::uint8_t>(5 * p + d),
                                       static_cast<std::uint8_t>((d + p) % 5)};
    }
    NetModuleSettings& m = net_module_settings;
    for (std::size_t i = 0; i < sizeof m; ++i) bytes_of(m)[i] = static_cast<std::uint8_t>(i + 100);
    m.manager_config = 0;
    m.wifi_mode = 2;
    put_text(m.ssid, "Siec domowa");
    put_text(m.passphrase, "tajne-haslo-99");
    m.send_priority = 0;
    m.reset_without_internet = 1;
    m.fault_no_internet = 1;
    m.fault_no_wifi = 0;
    m.fault_no_ethernet = 1;
    m.grab_pictures = 1;
    for (int c = 0; c < 4; ++c) {
        std::string path = "rtsp://admin:haslo@192.168.1." + std::to_string(10 + c) + "/stream";
        path.resize(c == 3 ? 128 : path.size(), 'x');
        put_text(camera_paths.paths[c], path.c_str());
    }
    smtp_settings.security = 2;
    smtp_settings.via_net_module = 1;
    copy_thermostats_to_keypads(thermostats, keypad_settings);
    const Bytes wire = bytes(temp_sensors), aninp = bytes(analog_input), therm = bytes(thermostats),
                wifi = bytes(net_module_settings), cams = bytes(camera_paths);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        show_config();
        ASSERT_EQ(pack_config_image(), 52412);
        EXPECT_EQ(image_section("WIRE"), wire);
        EXPECT_EQ(image_section("ANINP"), aninp);
        EXPECT_EQ(image_thermostats(), therm);
        EXPECT_EQ(image_section("WIFI"), wifi);
        EXPECT_EQ(Bytes(std::begin(config_image.camera_paths), std::end(config_image.camera_paths)), cams);
        EXPECT_EQ(image_section("SMTP")[164], 2);
        EXPECT_EQ(image_section("SMTP")[165], 1);
    }
    EXPECT_EQ(temp().name_edit->text(), QString::fromUtf8("Kotłownia przy łaźni"));
    EXPECT_TRUE(net_sheet().send_mail->isChecked());
    EXPECT_EQ(net_sheet().email_security_buttons->checkedId(), 2);
    EXPECT_TRUE(reporter.statuses().empty());
}

TEST_F(SensorPages, DamagedRecordsShowTheirNearestValueAndKeepBytesWithoutAChoice)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::function<void()> check;   // after show, collect and pack
    };
    const auto wire = [](std::size_t offset, std::size_t n) { return at(image_section("WIRE"), offset, n); };
    const auto aninp = [](std::size_t offset, std::size_t n) { return at(image_section("ANINP"), offset, n); };
    const auto wifi = [](std::size_t offset) { return image_section("WIFI")[offset]; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"name of 21 bytes without a NUL", [] { std::memset(temp_sensors[0].name, 'N', 21); },
         [&] { EXPECT_EQ(wire(0, 21), text_bytes(std::string(20, 'N'), 21)); }},
        {"alarm kinds 7 and -1 kept", [] { temp_sensors[0].alarm1_kind = 7; temp_sensors[0].alarm2_kind = -1; },
         [&] {
             EXPECT_EQ(temp().alarm1_kind_buttons->checkedId(), -1);
             EXPECT_EQ(wire(40, 2), (Bytes{0x07, 0xFF}));
         }},
        {"NaN threshold shows 0.0, infinite hysteresis 20.0",
         [=] { temp_sensors[0].threshold1 = nan; temp_sensors[0].hysteresis = inf; temp_sensors[0].gradient_alarm = -inf; },
         [&] {
             EXPECT_EQ(temp().alarm1_threshold->value(), 0.0);
             EXPECT_EQ(wire(24, 4), float_bytes(0.0F));
             EXPECT_EQ(wire(32, 4), float_bytes(-100.0F));
             EXPECT_EQ(wire(36, 4), float_bytes(20.0F));
         }},
        {"threshold with more decimals stored as shown", [] { temp_sensors[0].threshold2 = 21.37F; },
         [&] { EXPECT_EQ(wire(28, 4), float_bytes(21.4F)); }},
        {"interval 0 and offset 100 (50 degrees)", [] { temp_sensors[0].log_interval = 0; temp_sensors[0].offset = 100; },
         [&] {
             EXPECT_EQ(temp().offset->value(), 5.0);
             EXPECT_EQ(wire(284, 3), (Bytes{0x01, 0x00, 0x0A}));
         }},
        {"offset 7 shows 3.5", [] { temp_sensors[0].offset = 7; }, [&] {
             EXPECT_EQ(temp().offset->value(), 3.5);
             EXPECT_EQ(wire(286, 1), Bytes{0x07});
         }},
        {"analog levels above their ranges", [] {
             analog_input.high_alarm = 65535;
             analog_input.hysteresis = 10;
             analog_input.delay = 0;
         }, [&] { EXPECT_EQ(aninp(22, 8), (Bytes{0x10, 0x27, 0x00, 0x00, 0x32, 0x00, 0xC8, 0x00})); }},
        {"derived y2_U above its range", [] {
             analog_input.value_at_0mv = 0.0F;
             analog_input.scale = 1000.0F;   // 10 000 000 at 10 V
         }, [&] {
             EXPECT_EQ(analog().value_at_full_scale->value(), 1000000.0);
             EXPECT_EQ(aninp(36, 4), float_bytes(analog_scale(0.0, 1000000.0)));
         }},
        {"unit of 5 bytes without a NUL", [] { std::memcpy(analog_input.unit, "ABCDE", 5); },
         [&] { EXPECT_EQ(aninp(30, 5), (Bytes{'A', 'B', 'C', 'D', 0})); }},
        {"thermostat indexes outside their items kept", [] {
             thermostats[0].inside_sensor = 4;
             thermostats[0].outside_sensor = 9;
             thermostats[0].actuator_output = 200;
         }, [&] {
             EXPECT_EQ(thermo().inside_sensor->currentIndex(), -1);
             EXPECT_EQ(at(image_thermostats(), 27, 3), (Bytes{4, 9, 200}));
         }},
        {"switch point 25:75 level 9", [] { thermostats[0].week[0].points[2] = {25, 75, 9}; }, [&] {
             EXPECT_EQ(thermo().switch_times[2]->time(), QTime(23, 59));
             EXPECT_EQ(thermo().switch_levels[2]->currentIndex(), -1);
             EXPECT_EQ(at(image_thermostats(), 60 + 6, 3), (Bytes{23, 59, 9}));
         }},
        {"flag bytes 2 and 255 stored as 1, byte 36 bits 2..7 kept", [] {
             thermostats[0].keypad_access[3] = 2;
             thermostats[0].sms_access = 255;
             thermostats[0].flags = 0xFD;
         }, [&] {
             EXPECT_EQ(image_thermostats()[25], 1);
             EXPECT_EQ(image_thermostats()[31], 1);
             EXPECT_EQ(image_thermostats()[36], 0xFD);
         }},
        {"Wi-Fi mode, priority and e-mail security outside their items kept", [] {
             net_module_settings.wifi_mode = 5;
             net_module_settings.send_priority = 7;
             smtp_settings.security = 9;
         }, [&] {
             EXPECT_EQ(net_sheet().wifi_mode_buttons->checkedId(), -1);
             EXPECT_EQ(wifi(1), 5);
             EXPECT_EQ(wifi(66), 7);
             EXPECT_EQ(image_section("SMTP")[164], 9);
         }},
        {"camera path of 129 bytes without a NUL", [] { std::memset(camera_paths.paths[1], 'c', 129); }, [&] {
             const Bytes cams(std::begin(config_image.camera_paths), std::end(config_image.camera_paths));
             EXPECT_EQ(at(cams, 129, 129), text_bytes(std::string(128, 'c'), 129));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w().new_action->trigger();
        c.damage();
        show_config();
        ASSERT_EQ(pack_config_image(), 52412);
        c.check();
    }
}

// ----------------------------------------------------------------------------------------------
// Module tree and secrets

TEST_F(SensorPages, InstalledInternetModuleShowsItsSheetAndTheEmailGroup)
{
    EXPECT_FALSE(net_sheet().send_mail->isVisibleTo(page_of<ModulesPage>(w()).sheets->widget(ModulesPage::net_module_sheet)));
    EXPECT_NE(w().findChild<QComboBox*>("qxnetstrefatamper"), nullptr);
    EXPECT_EQ(w().findChildren<QComboBox*>("qxnetstrefatamper").size(), 1);

    put_text(net_module_settings.ssid, "biuro");
    smtp_settings.via_net_module = 1;
    stored_module_table.entries[15].flags = 1;
    page_of<ModulesPage>(w()).rebuild_module_tree();
    EXPECT_TRUE(net_sheet().send_mail->isVisibleTo(page_of<ModulesPage>(w()).sheets->widget(ModulesPage::net_module_sheet)));
    EXPECT_EQ(net_sheet().ssid->text(), "biuro");
    EXPECT_TRUE(net_sheet().send_mail->isChecked());
}

TEST_F(SensorPages, PassphraseIsMaskedRevealedOnRequestAndNeverReported)
{
    EXPECT_EQ(net_sheet().passphrase->echoMode(), QLineEdit::Password);
    EXPECT_EQ(net_sheet().passphrase->text(), shipped_passphrase);
    EXPECT_FALSE(net_sheet().reveal_passphrase->isChecked());
    EXPECT_NE(net_sheet().reveal_passphrase->focusPolicy() & Qt::TabFocus, 0);
    show_page(net_sheet().reveal_passphrase);
    page_of<ModulesPage>(w()).sheets->setCurrentIndex(ModulesPage::net_module_sheet);
    QCoreApplication::processEvents();
    net_sheet().reveal_passphrase->click();
    EXPECT_EQ(net_sheet().passphrase->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(net_sheet().passphrase->text(), shipped_passphrase);
    QTest::keyClick(net_sheet().reveal_passphrase, Qt::Key_Space);
    EXPECT_EQ(net_sheet().passphrase->echoMode(), QLineEdit::Password);

    w().new_action->trigger();
    collect_config();
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_FALSE(any_report_holds(shipped_passphrase));
}

TEST_F(SensorPages, MissingPassphraseSettingLeavesItEmpty)
{
    ProgramSettings settings = program_settings();
    settings.default_wifi_passphrase.clear();
    install_program_settings(settings);
    w().new_action->trigger();
    EXPECT_EQ(net_sheet().passphrase->text(), "");
    EXPECT_EQ(at(packed("WIFI"), 34, 32), Bytes(32, 0));
}
