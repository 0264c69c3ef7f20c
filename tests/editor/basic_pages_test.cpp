// basic_pages_test.cpp - the basic settings pages: show then store leaves every byte, the
// defaults of a new configuration, the byte mapping of the option controls, the MMS-centre file
// and centre choice, the SMS-centre combo, and the handlers of the pages.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <cstring>
#include <filesystem>
#include <vector>

#include "editor/pages/comm_page.h"
#include "editor/pages/sim_card_page.h"
#include "editor/editor_fixture.h"
#include "editor/shell/general_options.h"
#include "editor/sheets/photo_sheet.h"
#include "editor/pages/options_page.h"
#include "editor/pages/zones_page.h"
#include "settings/basic_settings.h"
#include "settings/config_hub.h"
#include "image/config_image.h"
#include "image/section_structures.h"
#include "image/settings_file.h"
#include "support/configuration_state.h"
#include "support/field_text.h"
#include "support/image_builder.h"
#include "support/numbered_name.h"
#include "support/settings_file_builder.h"

namespace {

// Copies the object's raw bytes, padding included, so a comparison catches any byte a page writes.
template <class T>
std::vector<std::uint8_t> bytes(const T& value)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    return {p, p + sizeof value};
}

template <class T>
void pattern(T& value, std::uint8_t seed)
{
    auto* p = reinterpret_cast<std::uint8_t*>(&value);
    // Byte i gets seed + 7*i modulo 256; seed 0x11, for example, gives 0x11, 0x18, 0x1F.
    // Neighbouring bytes differ, and different seeds give different patterns.
    for (std::size_t i = 0; i < sizeof value; ++i) p[i] = static_cast<std::uint8_t>(seed + 7 * i);
}

// Every section of these pages with in-range values, the bits that stores clear already clear,
// byte 30 bit 1 equal to byte 31 bit 1, texts zero after their NUL and patterned reserved bytes.
void fill_round_trip_sections(int send_mode)
{
    TestSettings& t = test_settings;
    // The section is patterned first, then the controlled fields are overwritten with valid
    // values. Bytes no control owns keep the pattern, so a page that writes one changes the
    // snapshot.
    pattern(t, 0x11);
    t.test_type = 3;
    t.send_mode = static_cast<std::uint8_t>(send_mode);
    // Mode 0 shows the hour and minute in the spins and the other modes use the time picker (see
    // TestTypeAndModeChooseWhatIsShown). Each mode therefore gets a value its own control gives
    // back unchanged: 100 for the spins, 13 for the picker.
    t.hour = send_mode == 0 ? 100 : 13;
    t.minute = 45;
    t.recipients = 0xA5;
    // The literal is split so that the hex escape does not swallow the following "b" as another
    // hex digit.
    put_text(t.text, "Pr\xF3" "ba 1");   // "Próba 1" in CP1250
    t.cameras = 0x05;
    t.hidden_28 = 0x1234;
    t.status_b = 0xE2;                    // bits 5..7 have no control and are kept
    t.status_a = 0xC7;
    t.first_input = 3;
    t.last_input = 40;
    t.first_output = 2;
    t.last_output = 30;

    TimeSettings& times = time_settings;
    pattern(times, 0x21);
    times.ringing = 90;
    times.clip = 5;
    times.sms_wait = 20;
    times.mms_wait = 60;

    const char* names[] = {"Parter", "Pi\xEAtro", ("Dwadzie\x9C" "cia znak\xF3w a"), ""};   // split, so the escape \x9C ends before "c"
    for (int i = 0; i < 4; ++i) {
        pattern(zones[i], static_cast<std::uint8_t>(0x31 + i));
        // The third name fills all 20 bytes the zone-name editor allows, and the fourth is empty.
        put_text(zones[i].name, names[i]);
        // Zone i gets entry times 0, 150, 300, 450 and exit times 600, 500, 400, 300, all within
        // the exit spin's range of 0 to 600.
        zones[i].entry_time = 150 * i;
        zones[i].exit_time = 600 - 100 * i;
        // The masks 0x0F, 0x07, 0x03, 0x01 and 1, 2, 4, 8 give each zone different check boxes.
        zones[i].timers_a = static_cast<std::uint8_t>(0x0F >> i);
        zones[i].timers_b = static_cast<std::uint8_t>(1 << i);
    }

    CounterSettings& c = counter_settings;
    pattern(c, 0x41);
    c.sms = 33;
    c.mms = 44;
    c.calls = 55;
    c.email = 77;
    c.dial_queues = 3;

    GeneralOptions& o = general_options;
    pattern(o, 0x51);
    std::memset(o.pin, 0xFE, sizeof o.pin);          // owned by the hub: out of any range
    o.gmt_offset = -5;
    o.violation_count = 10;
    o.violation_reset = 45;
    // Every bit is set in both bytes, so a store that drops any bit, controlled or not, breaks the
    // round trip.
    o.bits_a = 0xFF;
    o.bits_b = 0xFF;
    o.bits_c = 0xAB;
    o.mains_delay = 0xFFFF;
    o.call_reaction = 2;
    o.call_delay = 17;
    o.clock_correction = -9;
    put_text(o.sim_number, "+48500100200");
    put_text(o.sms_centre, "+48601000310");
    std::memset(o.keypad_entries, 0xFF, sizeof o.keypad_entries);
    o.inputs_in_use = 0xFF;
    o.outputs_in_use = 0xEE;
    o.mms_active = 1;
    o.mms_options = 0xF1;
    o.picture_quality = 75;
    o.motion_level = 9;
    o.sd_triggers = 0xF5;
    o.recorded_channels = 1;
    put_text(o.mms_field4, "mms.nowhere.example");    // in no entry of the local file
    o.script_mode = -77;

    for (int i = 0; i < 8; ++i) {
        put_text(phone_numbers[i], ("+4860000000" + std::to_string(i)).c_str());
        put_text(email_addresses[i], ("user" + std::to_string(i) + "@example.com").c_str());
    }
    pattern(text_settings, 0x61);
    // The names run from "Osoba 0" to "Osoba 7";
    // NewConfigurationShowsTheDefaultsAndKeepsZonesAndNames expects them to survive the defaults.
    for (int i = 0; i < 8; ++i) put_text(text_settings.names[i], ("Osoba " + std::to_string(i)).c_str());

    IntercomSettings& k = intercom_settings;
    pattern(k, 0x71);
    k.forwarding = 3;
    k.audio_delay = 12;
    put_text(k.dtmf, "12#4");
}

// Holds one raw byte copy per section. The tests compare the sections one by one, so a failure
// names its section.
struct Snapshot {
    std::vector<std::uint8_t> test, time, zone, counter, options, phones, emails, names, intercom;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot()
{
    // Only the names are taken from text_settings, so only they are compared.
    return {bytes(test_settings), bytes(time_settings), bytes(zones), bytes(counter_settings),
            bytes(general_options), bytes(phone_numbers), bytes(email_addresses),
            bytes(text_settings.names), bytes(intercom_settings)};
}

struct BasicPagesTest : EditorTestWithData {
    ConfigurationState state;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ConfigHub> hub;

    // Each call builds a new window and hub; reassigning the unique_ptrs destroys the previous
    // ones, so a test may call it on every loop pass.
    void start(HubEngineSteps steps = {})
    {
        window = start_main_window();
        hub = std::make_unique<ConfigHub>(std::move(steps));
        // The hub shows and collects only through the slots registered in this method.
        window->general_options_form->register_with(*hub);
        // Only the counters of the comm page: its other slots are not these pages' sections.
        CommPage& comm = page_of<CommPage>(*window);
        hub->set_show(ShowSlot::counter_settings, [&comm] { comm.counter_settings_to_form(counter_settings); });
        hub->set_store(StoreSlot::counter_settings, [&comm] { comm.counter_settings_from_form(counter_settings); });
        page_of<ZonesPage>(*window).register_with(*hub);
        page_of<OptionsPage>(*window).register_with(*hub);
    }
    void start_with_defaults()
    {
        HubEngineSteps steps;
        // These are the engine steps that load_default_config runs. They zero the phone book and
        // fill the basic defaults, while zones and names keep their values.
        steps.clear_phone_book = [] {
            std::memset(phone_numbers, 0, sizeof phone_numbers);
            std::memset(email_addresses, 0, sizeof email_addresses);
        };
        steps.fill_default_settings = [] {
            fill_basic_defaults(test_settings, counter_settings, time_settings, general_options);
        };
        start(std::move(steps));
    }
    // Looks a child up by object name and returns null when none matches.
    template <class W> W* find(const char* name) { return window->findChild<W*>(QString::fromLatin1(name)); }
    QCheckBox* box(const char* name) { return find<QCheckBox>(name); }
    void choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted by hand to run the page's handlers.
        emit combo->activated(index);
    }
};

TEST_F(BasicPagesTest, ShowThenStoreLeavesEveryByte)
{
    // Covers both display modes of the test time: 0 through the spins, 1 through the picker.
    for (int mode : {0, 1}) {
        SCOPED_TRACE("test mode " + std::to_string(mode));
        // Each pass gets a fresh window and hub, so the second mode is not shown over the first
        // mode's form.
        start();
        fill_round_trip_sections(mode);
        const Snapshot before = snapshot();
        hub->show_config();
        hub->collect_config();
        const Snapshot after = snapshot();
        EXPECT_EQ(after.test, before.test);
        EXPECT_EQ(after.time, before.time);
        EXPECT_EQ(after.zone, before.zone);
        EXPECT_EQ(after.counter, before.counter);
        EXPECT_EQ(after.options, before.options);
        EXPECT_EQ(after.phones, before.phones);
        EXPECT_EQ(after.emails, before.emails);
        EXPECT_EQ(after.names, before.names);
        EXPECT_EQ(after.intercom, before.intercom);
        // Requires either no status at all or a last status other than IDS_487.
        EXPECT_TRUE(reporter.statuses().empty() || reporter.last_status() != text("IDS_487"));
    }
}

TEST_F(BasicPagesTest, ValuesOutOfTheirListsComeBackUnchanged)
{
    start();
    fill_round_trip_sections(0);
    // These are values that no radio button or list entry stands for. The form shows no choice,
    // and the store must give back the byte it was shown.
    test_settings.test_type = 9;
    general_options.call_reaction = 7;
    general_options.recorded_channels = 5;
    intercom_settings.forwarding = -1;
    general_options.picture_quality = 0;   // cleared bytes show and store the spins' minimums
    general_options.motion_level = 0;
    hub->show_config();
    // -1 means no button is checked.
    EXPECT_EQ(page_of<OptionsPage>(*window).radiotest_buttons->checkedId(), -1);
    EXPECT_EQ(page_of<OptionsPage>(*window).callanswerradio_buttons->checkedId(), -1);
    hub->collect_config();
    EXPECT_EQ(test_settings.test_type, 9);
    EXPECT_EQ(general_options.call_reaction, 7);
    EXPECT_EQ(general_options.recorded_channels, 5);
    EXPECT_EQ(intercom_settings.forwarding, -1);
    EXPECT_EQ(general_options.picture_quality, 40);
    EXPECT_EQ(general_options.motion_level, 1);
}

TEST_F(BasicPagesTest, DailyTimeOutOfRangeShowsTheNearestTime)
{
    start();
    fill_round_trip_sections(1);
    // The hour and minute lie outside 0-23 and 0-59; the picker shows 23:59, and the store writes
    // what the picker shows.
    test_settings.hour = 30;
    test_settings.minute = 75;
    hub->show_config();
    EXPECT_EQ(page_of<OptionsPage>(*window).testtime->time(), QTime(23, 59));
    hub->collect_config();
    EXPECT_EQ(test_settings.hour, 23);
    EXPECT_EQ(test_settings.minute, 59);
}

TEST_F(BasicPagesTest, NewConfigurationShowsTheDefaultsAndKeepsZonesAndNames)
{
    start_with_defaults();
    // The sections are filled first so that the kept ones carry known values to compare after the
    // defaults.
    fill_round_trip_sections(0);
    const Snapshot before = snapshot();
    hub->load_default_config();
    EXPECT_EQ(page_of<OptionsPage>(*window).testsms->text(), "System ok");
    EXPECT_EQ(page_of<OptionsPage>(*window).testinterval_buttons->checkedId(), 0);
    // Mode 0 shows the defaults in the spins as hour 24 and minute 0.
    EXPECT_EQ(page_of<OptionsPage>(*window).testhour->value(), 24);
    EXPECT_EQ(page_of<OptionsPage>(*window).testminute->value(), 0);
    EXPECT_TRUE(page_of<OptionsPage>(*window).testmask->checked(0, 1));
    // Only column 0 of row 1 is ticked.
    for (int c = 1; c < 8; ++c) EXPECT_FALSE(page_of<OptionsPage>(*window).testmask->checked(c, 1));
    EXPECT_EQ(page_of<OptionsPage>(*window).inp_start->value(), 1);
    EXPECT_EQ(page_of<OptionsPage>(*window).inp_end->value(), 8);
    EXPECT_EQ(page_of<OptionsPage>(*window).out_start->value(), 1);
    EXPECT_EQ(page_of<OptionsPage>(*window).out_end->value(), 8);
    EXPECT_EQ(page_of<OptionsPage>(*window).czasygrid->cell(1, 0), "20");
    EXPECT_EQ(page_of<CommPage>(*window).licznikigrid->cell(1, 3), "100");
    EXPECT_EQ(page_of<PhotoSheet>(*window).picture_quality->value(), 40);
    EXPECT_EQ(page_of<PhotoSheet>(*window).motion_level->value(), 1);
    // The engine step clears the phone and e-mail cells. The name cell keeps "Osoba 0", and zone
    // 2's name keeps "Piętro".
    EXPECT_EQ(page_of<ZonesPage>(*window).telefony->cell(2, 1), "");
    EXPECT_EQ(page_of<ZonesPage>(*window).telefony->cell(3, 8), "");
    EXPECT_EQ(page_of<ZonesPage>(*window).telefony->cell(1, 1), "Osoba 0");
    EXPECT_EQ(page_of<ZonesPage>(*window).strefygrid->cell(1, 2), "Piętro");
    hub->collect_config();
    // Collecting after the defaults writes the zone and name bytes back unchanged, and writes the
    // photo spins' minimums.
    EXPECT_EQ(bytes(zones), before.zone);
    EXPECT_EQ(bytes(text_settings.names), before.names);
    EXPECT_EQ(general_options.picture_quality, 40);
    EXPECT_EQ(general_options.motion_level, 1);
}

TEST_F(BasicPagesTest, StoreCorrectsRangesAndCutsTexts)
{
    start();
    fill_round_trip_sections(0);
    hub->show_config();
    // Both starts lie above their ends. On store the input end is raised to its start, 20, and the
    // output range ends at 12.
    page_of<OptionsPage>(*window).inp_start->setValue(20);
    page_of<OptionsPage>(*window).inp_end->setValue(10);
    page_of<OptionsPage>(*window).out_start->setValue(12);
    page_of<OptionsPage>(*window).out_end->setValue(0);
    // Mode 2 hides the picker, yet the time set in it is still stored as 06:30.
    page_of<OptionsPage>(*window).testinterval_buttons->button(2)->click();   // driven by timer 1: the picker is hidden
    page_of<OptionsPage>(*window).testtime->setTime(QTime(6, 30));
    // Against the 20-character limit, the 25-character name is cut to 20, and the zone name of
    // exactly 20 is kept.
    page_of<ZonesPage>(*window).telefony->set_cell(1, 1, QString(25, QLatin1Char('n')));
    page_of<ZonesPage>(*window).strefygrid->set_cell(1, 1, QString(20, QLatin1Char('z')));
    hub->collect_config();
    EXPECT_EQ(page_of<OptionsPage>(*window).inp_end->value(), 20);
    EXPECT_EQ(test_settings.first_input, 20);
    EXPECT_EQ(test_settings.last_input, 20);
    EXPECT_EQ(test_settings.last_output, 12);
    EXPECT_EQ(test_settings.send_mode, 2);
    EXPECT_EQ(test_settings.hour, 6);
    EXPECT_EQ(test_settings.minute, 30);
    EXPECT_EQ(std::string(text_settings.names[0]), std::string(20, 'n'));
    EXPECT_EQ(std::string(zones[0].name), std::string(20, 'z'));
}

TEST_F(BasicPagesTest, GridNumbersAreClampedToTheirFieldsAndBadTextKeepsTheValue)
{
    start();
    fill_round_trip_sections(0);
    time_settings.clip = 7;
    hub->show_config();
    page_of<OptionsPage>(*window).czasygrid->set_cell(1, 0, "70000");   // a 16-bit field
    page_of<OptionsPage>(*window).czasygrid->set_cell(1, 1, "abc");
    page_of<CommPage>(*window).licznikigrid->set_cell(1, 0, "300");   // a byte
    page_of<CommPage>(*window).licznikigrid->set_cell(1, 1, "-1");
    page_of<ZonesPage>(*window).strefygrid->set_cell(2, 1, "-1");     // a signed field
    page_of<ZonesPage>(*window).strefygrid->set_cell(3, 1, " 45 ");
    // Cleared so that only statuses from this collect are counted.
    reporter.clear();
    hub->collect_config();
    // Values are clamped to their fields: 70000 becomes 65535, and in byte fields 300 becomes 255
    // and -1 becomes 0. The signed entry time keeps -1, and " 45 " is read as 45 despite its
    // spaces.
    EXPECT_EQ(time_settings.ringing, 65535);
    EXPECT_EQ(time_settings.clip, 7);
    EXPECT_EQ(counter_settings.sms, 255);
    EXPECT_EQ(counter_settings.mms, 0);
    EXPECT_EQ(zones[0].entry_time, -1);
    EXPECT_EQ(zones[0].exit_time, 45);
    const std::vector<std::string>& statuses = reporter.statuses();
    // Of the six cells, only "abc" is reported as not a number, and clip keeps its 7.
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                            [](const std::string& s) { return s.find("nie jest liczbą") != std::string::npos; }),
              1);
}

TEST_F(BasicPagesTest, EveryTestModeSavesTheTestBytesItWasReadWith)
{
    // The files are made before the window exists, so packing them collects nothing from it.
    std::vector<std::filesystem::path> files;
    std::vector<std::vector<std::uint8_t>> read_bytes;
    for (int mode : {0, 1, 2, 3}) {
        // Each file holds one send mode at 05:07. Mode 0 is filled for the spins and the other
        // modes for the picker, as in ShowThenStoreLeavesEveryByte.
        fill_round_trip_sections(mode == 0 ? 0 : 1);
        test_settings.send_mode = static_cast<std::uint8_t>(mode);
        test_settings.hour = 5;
        test_settings.minute = 7;
        ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
        // The TEST bytes as packed, kept to compare with what each read-and-save gives back.
        read_bytes.push_back(bytes(test_settings));
        files.push_back(folder.write("mode" + std::to_string(mode) + ".tvq", build_settings_file({.image = config_image})));
    }
    start();
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE("test mode " + std::to_string(mode));
        fill_round_trip_sections(1);   // shown before: daily at 13:45
        hub->show_config();
        // The read must put the file's TEST section into the form, because packing now collects
        // from the form; a form still at 13:45 would be saved instead.
        ASSERT_EQ(read_settings_file(files[mode].string()), SettingsFileRead::read);
        const std::string saved = (folder.path() / "saved.tvq").string();
        ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
        ASSERT_TRUE(write_settings_file(saved, "saved.tvq"));
        EXPECT_EQ(bytes(test_settings), read_bytes[mode]) << "the saved TEST bytes are the read ones";
    }
}

TEST_F(BasicPagesTest, OptionControlsReachTheirBits)
{
    start();
    // Cleared first, so only the uncontrolled bits set in the next two lines are present.
    general_options = GeneralOptions{};
    general_options.bits_b = 0x61;   // bits 0, 5 and 6 have no control here
    general_options.bits_a = 0x02;   // bit 1 has none either
    struct Case { int item; std::uint8_t byte13, byte14; };
    // Each case gives an item of options_new and the bits it sets in byte13 and byte14. Item 3,
    // for example, must give bits_b = 0x80 | 0x61 = 0xE1.
    const Case cases[] = {{0, 0x08, 0x00}, {1, 0x00, 0x10}, {2, 0x04, 0x00}, {3, 0x00, 0x80}, {4, 0x10, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE("options_new item " + std::to_string(c.item));
        // Each case works on a copy, so every case starts from the same bytes.
        GeneralOptions options = general_options;
        window->general_options_form->to_form(options);
        // Every option control is cleared before one item is ticked, so the expected bits are that
        // item's alone plus the kept ones.
        for (int k = 0; k < page_of<OptionsPage>(*window).options_new->count(); ++k) page_of<OptionsPage>(*window).options_new->item(k)->setCheckState(Qt::Unchecked);
        for (const char* name : {"no_sim_card", "impulseline", "replysms", "sms_control_active_check", "listtelacess",
                                 "dontconfirmouts", "echo"})
            box(name)->setChecked(false);
        page_of<OptionsPage>(*window).options_new->item(c.item)->setCheckState(Qt::Checked);
        window->general_options_form->from_form(options);
        EXPECT_EQ(options.bits_a, c.byte13 | 0x02);
        EXPECT_EQ(options.bits_b, c.byte14 | 0x61);
    }
}

TEST_F(BasicPagesTest, StatusMessageAndZoneMasksKeepTheirUnusedBits)
{
    start();
    TestSettings test{};
    test.status_b = 0xE0;
    test.test_type = 1;
    page_of<OptionsPage>(*window).test_settings_to_form(test);
    box("add_alarms1")->setChecked(true);
    page_of<OptionsPage>(*window).test_settings_from_form(test);
    // The check box sets bit 1 of status_b, so 0xE0 | 0x02 = 0xE2 with bits 5 to 7 kept, and bit 1
    // of status_a is set with it.
    EXPECT_EQ(test.status_b, 0xE2);
    EXPECT_TRUE(bit_set(test.status_a, 1));

    ZoneRecord zone{};
    zone.timers_a = 0xF0;
    zone.timers_b = 0xF0;
    page_of<ZonesPage>(*window).zone_to_form(0, zone);
    page_of<ZonesPage>(*window).strefygrid->set_check_box(4, 1, true);
    page_of<ZonesPage>(*window).strefygrid->set_check_box(11, 1, true);
    page_of<ZonesPage>(*window).zone_from_form(0, zone);
    // The masks are rebuilt from the check boxes alone: the 0xF0 in both bytes gives way to the
    // 0x01 and 0x08 of the two ticked boxes.
    EXPECT_EQ(zone.timers_a, 0x01);
    EXPECT_EQ(zone.timers_b, 0x08);
}

TEST_F(BasicPagesTest, TestTypeAndModeChooseWhatIsShown)
{
    start();
    // Type 4 shows testvideo, and type 1 hides it again.
    page_of<OptionsPage>(*window).radiotest_buttons->button(4)->click();
    EXPECT_FALSE(page_of<OptionsPage>(*window).testvideo->isHidden());
    page_of<OptionsPage>(*window).radiotest_buttons->button(1)->click();
    EXPECT_TRUE(page_of<OptionsPage>(*window).testvideo->isHidden());
    struct Case { int mode; bool spins, picker; };
    // Mode 0 shows the hour and minute spins, mode 1 the time picker, and mode 2 neither.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        page_of<OptionsPage>(*window).testinterval_buttons->button(c.mode)->click();
        EXPECT_EQ(!page_of<OptionsPage>(*window).testhour->isHidden(), c.spins);
        EXPECT_EQ(!page_of<OptionsPage>(*window).testminute->isHidden(), c.spins);
        EXPECT_EQ(!page_of<OptionsPage>(*window).testtime->isHidden(), c.picker);
    }
}

TEST_F(BasicPagesTest, GridsAnswerTheirEditors)
{
    start();
    ZonesPage& zones = page_of<ZonesPage>(*window);
    OptionsPage& options = page_of<OptionsPage>(*window);
    struct Case { const char* name; SettingsGrid* grid; int column, row; CellEditor::Kind kind; int min, max, length; };
    const Case cases[] = {
        {"phone number", zones.telefony, 2, 1, CellEditor::Kind::text, 0, 0, 16},
        {"e-mail address", zones.telefony, 3, 8, CellEditor::Kind::text, 0, 0, 30},
        {"zone name", zones.strefygrid, 1, 1, CellEditor::Kind::text, 0, 0, 20},
        {"exit time", zones.strefygrid, 3, 4, CellEditor::Kind::spin, 0, 600, 0},
        {"daily counter", page_of<CommPage>(*window).licznikigrid, 1, 4, CellEditor::Kind::spin, 0, 100, 0},
        {"SMS wait", options.czasygrid, 1, 2, CellEditor::Kind::spin, 10, 30, 0},
        {"MMS wait", options.czasygrid, 1, 3, CellEditor::Kind::spin, 30, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each grid has its own page function for editor types. The chain picks it by comparing
        // grid pointers and falls through to czasygrid.
        const CellEditor e = c.grid == zones.telefony ? zones.telefonyGetEditorType(c.column, c.row)
                           : c.grid == zones.strefygrid ? zones.strefygridGetEditorType(c.column, c.row)
                           : c.grid == page_of<CommPage>(*window).licznikigrid ? page_of<CommPage>(*window).licznikigridGetEditorType(c.column, c.row)
                                                            : options.czasygridGetEditorType(c.column, c.row);
        EXPECT_EQ(e.kind, c.kind);
        // Spins carry a range and a step of 1; text editors carry a maximum length, such as 16 for
        // a phone number.
        if (c.kind == CellEditor::Kind::spin) {
            EXPECT_EQ(e.minimum, c.min);
            EXPECT_EQ(e.maximum, c.max);
            EXPECT_EQ(e.step, 1);
        } else {
            EXPECT_EQ(e.max_length, c.length);
        }
    }
}

// The MMS-centre file, read at start-up from the program's folder.
struct MmsFileCase { const char* name; std::optional<std::string> bytes; int items; int boxes; };

TEST_F(BasicPagesTest, MmsCentreFileFillsTheCombo)
{
    std::string hundred_and_one;
    // Builds 101 lines, for i from 0 to 100, each with eight fields.
    for (int i = 0; i <= 100; ++i) hundred_and_one += numbered("C", i) + "#1#2#3#4#5#6#7#\n";
    // A 101-line file fills 100 items. A missing file gives no items and one box, an empty file
    // gives neither, and an empty middle line is skipped.
    const MmsFileCase cases[] = {
        {"eight fields", "A#B#C#D#E#F#G#H#\n", 1, 0},
        {"a ninth field: one box", "A#B#C#D#E#F#G#H#I#\nB#1#2#3#4#5#6#7#8#9#\n", 2, 1},
        {"CR LF", "A#B#C#D#E#F#G#H#\r\nB#1#\r\n", 2, 0},
        {"empty middle line", "A#1#\n\nC#3#\n", 2, 0},
        {"101 lines", hundred_and_one, 100, 0},
        {"missing file: one box", std::nullopt, 0, 1},
        {"empty file", "", 0, 0},
    };
    for (const MmsFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed on every pass, so the missing-file case does not find one left by an
        // earlier case.
        std::filesystem::remove(folder.data() / "mmscdata.txt");
        if (c.bytes) folder.write("data/mmscdata.txt", *c.bytes);
        // Made before start, so it records the boxes raised while the window reads the file at
        // start-up.
        RecordingReporter boxes;
        start();
        EXPECT_EQ(page_of<SimCardPage>(*window).mms_center_combo->count(), c.items);
        // Whatever the file holds, no centre is chosen after loading.
        EXPECT_EQ(page_of<SimCardPage>(*window).mms_center_combo->currentIndex(), -1);
        EXPECT_EQ(static_cast<int>(boxes.boxes().size()), c.boxes);
        for (const auto& b : boxes.boxes()) {
            EXPECT_EQ(b.text, "Blad otwarcia pliku");
            EXPECT_EQ(b.caption, "Błąd");
        }
    }
}

TEST_F(BasicPagesTest, ChosenMmsCentreIsStoredInItsFields)
{
    // The empty middle line is skipped, so "C" becomes item 1.
    folder.write("data/mmscdata.txt", "A#1#2#3#4#5#6#7#\n\nC#c1#c2#c3#c4#c5#c6#X#\n");
    start();
    ASSERT_EQ(page_of<SimCardPage>(*window).mms_center_combo->count(), 2);
    EXPECT_EQ(page_of<SimCardPage>(*window).mms_center_combo->itemText(1), "C");
    page_of<SimCardPage>(*window).mms_center_combo->setCurrentIndex(1);
    hub->collect_config();
    // The chosen line's fields after its name fill the MMS fields: "c1" and "c4", and the single
    // character 'X' for field 7.
    EXPECT_STREQ(general_options.mms_field1, "c1");
    EXPECT_STREQ(general_options.mms_field4, "c4");
    EXPECT_EQ(general_options.mms_field7, 'X');
    hub->show_config();
    // Showing again finds the stored centre and selects its item.
    EXPECT_EQ(page_of<SimCardPage>(*window).mms_center_combo->currentIndex(), 1);
}

TEST_F(BasicPagesTest, LoadedCentreMissingLocallyIsKeptWithItsSwitch)
{
    folder.write("data/mmscdata.txt", "A#1#2#3#4a#5#6#7#\n");
    start();
    fill_round_trip_sections(0);
    // With field 4 set to line A's "4a", showing selects item 0.
    put_text(general_options.mms_field4, "4a");
    hub->show_config();
    EXPECT_EQ(page_of<SimCardPage>(*window).mms_center_combo->currentIndex(), 0);

    fill_round_trip_sections(0);   // MMS on, a centre in no entry
    const std::vector<std::uint8_t> before = bytes(general_options);
    hub->show_config();
    // "mms.nowhere.example" matches no line, so no item is chosen.
    EXPECT_EQ(page_of<SimCardPage>(*window).mms_center_combo->currentIndex(), -1);
    hub->collect_config();
    const std::vector<std::uint8_t> after = bytes(general_options);
    // This byte range and byte 120 come back as they were, even though no centre is chosen, and no
    // missing-centre status is given.
    EXPECT_EQ(std::vector(after.begin() + 127, after.begin() + 246), std::vector(before.begin() + 127, before.begin() + 246));
    EXPECT_EQ(after[120], 1);
    for (const std::string& s : reporter.statuses()) EXPECT_NE(s, "Niepoprawne ustawienia:nie wybrano centrum MMS");
}

TEST_F(BasicPagesTest, MmsSendingWithoutAnyCentreIsSwitchedOff)
{
    folder.write("data/mmscdata.txt", "A#1#2#3#4a#5#6#7#\n");
    start_with_defaults();
    hub->load_default_config();
    // MMS is switched on with no centre chosen, so the store turns it off in both the byte and the
    // check box and gives the status below.
    page_of<SimCardPage>(*window).mms_active->click();
    hub->collect_config();
    EXPECT_EQ(general_options.mms_active, 0);
    EXPECT_FALSE(page_of<SimCardPage>(*window).mms_active->isChecked());
    EXPECT_EQ(reporter.last_status(), "Niepoprawne ustawienia:nie wybrano centrum MMS");
}

TEST_F(BasicPagesTest, OnlyTheSmsCentreComboCopiesItsNumber)
{
    folder.write("data/smscenter.txt", "+48601000310#Plus#\n+48602951111#Era#\n+48501200200#Orange#");
    folder.write("data/mmscdata.txt", "A#1#2#3#4a#5#6#7#\nB#1#2#3#4b#5#6#7#\n");
    start();
    // A number typed by hand must survive choices made in the other combos.
    page_of<SimCardPage>(*window).smscenter->setText("+48600000001");
    choose(page_of<SimCardPage>(*window).mms_center_combo, 1);
    for (const char* other : {"protocol", "gprsmode"})
        if (auto* combo = find<QComboBox>(other); combo && combo->count() > 1) choose(combo, 1);
    EXPECT_EQ(page_of<SimCardPage>(*window).smscenter->text(), "+48600000001");
    choose(page_of<SimCardPage>(*window).centrum_combo, 2);
    // Only centrum_combo copies the number of the chosen line; item 2 gives "+48501200200".
    EXPECT_EQ(page_of<SimCardPage>(*window).smscenter->text(), "+48501200200");

    general_options = GeneralOptions{};
    put_text(general_options.sms_centre, "+48602951111");
    window->general_options_form->to_form(general_options);
    // to_form selects the line whose number equals the stored SMS centre.
    EXPECT_EQ(page_of<SimCardPage>(*window).centrum_combo->currentIndex(), 1);
    put_text(general_options.sms_centre, "+48999");
    window->general_options_form->to_form(general_options);
    EXPECT_EQ(page_of<SimCardPage>(*window).centrum_combo->currentIndex(), 1);   // no match leaves the choice
    put_text(general_options.sms_centre, "");
    window->general_options_form->to_form(general_options);
    EXPECT_EQ(page_of<SimCardPage>(*window).centrum_combo->currentIndex(), -1);
}

TEST_F(BasicPagesTest, LongSmsCentreFileIsNeverReadPastItsTable)
{
    std::string lines;
    // The 250 lines are read into the combo. The stored number matches none of them, so the lookup
    // must stop at the table's end and leave item 3 chosen.
    for (int i = 0; i < 250; ++i) lines += "+48" + std::to_string(100000 + i) + "#Op" + std::to_string(i) + "#\n";
    folder.write("data/smscenter.txt", lines);
    start();
    page_of<SimCardPage>(*window).centrum_combo->setCurrentIndex(3);
    general_options = GeneralOptions{};
    put_text(general_options.sms_centre, "+48000000000");
    window->general_options_form->to_form(general_options);
    EXPECT_EQ(page_of<SimCardPage>(*window).centrum_combo->currentIndex(), 3);
}

TEST_F(BasicPagesTest, FailedSettingsFileReadKeepsTheSimNumber)
{
    start();
    // This number is packed into the good image below.
    page_of<SimCardPage>(*window).nrmodemu->setText("+48699888777");
    ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
    const ConfigImage good = config_image;
    ConfigImage bad_crc = good;
    // Flipping one bit breaks the stored CRC.
    bad_crc.crc[0] ^= 0x01;
    struct Case { const char* name; std::string file; SettingsFileRead result; };
    const Case cases[] = {
        {"wrong magic", build_settings_file({.magic = "Nomex", .image = good}), SettingsFileRead::not_settings_file},
        {"bad CRC", build_settings_file({.image = bad_crc}), SettingsFileRead::damaged},
        {"format 19", build_settings_file({.image = ImageBuilder::own(19).fix_crc().image()}), SettingsFileRead::newer_format},
    };
    // A different number is typed after packing, and each failing read must leave it in the field.
    page_of<SimCardPage>(*window).nrmodemu->setText("+48511222333");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.write("x.tvq", c.file);
        EXPECT_EQ(read_settings_file(path.string()), c.result);
        EXPECT_EQ(page_of<SimCardPage>(*window).nrmodemu->text(), "+48511222333");
        // Collecting then stores the typed number into sim_number.
        collect_config();
        EXPECT_STREQ(general_options.sim_number, "+48511222333");
    }
    const auto path = folder.write("good.tvq", build_settings_file({.image = good}));
    EXPECT_EQ(read_settings_file(path.string()), SettingsFileRead::read);
    // Only a successful read replaces the field with the file's number.
    EXPECT_EQ(page_of<SimCardPage>(*window).nrmodemu->text(), "+48699888777");
}

TEST_F(BasicPagesTest, SavedNewConfigurationHoldsTheTestText)
{
    start_with_defaults();
    hub->load_default_config();
    ASSERT_EQ(pack_config_image(), static_cast<int>(image_size));
    const auto* image = reinterpret_cast<const char*>(&config_image);
    // The packed image holds the default test text and its NUL at this offset, so the defaults
    // reach the saved bytes.
    EXPECT_EQ(std::string(image + 15659, 10), std::string("System ok\0", 10));
}

TEST_F(BasicPagesTest, MmsAndEmailSendingExcludeEachOtherOnlyOnClicks)
{
    start();
    // Clicking one sending switch on turns the other off, in either order.
    page_of<SimCardPage>(*window).email_active->click();
    page_of<SimCardPage>(*window).mms_active->click();
    EXPECT_TRUE(page_of<SimCardPage>(*window).mms_active->isChecked());
    EXPECT_FALSE(page_of<SimCardPage>(*window).email_active->isChecked());
    page_of<SimCardPage>(*window).email_active->click();
    EXPECT_TRUE(page_of<SimCardPage>(*window).email_active->isChecked());
    EXPECT_FALSE(page_of<SimCardPage>(*window).mms_active->isChecked());

    fill_round_trip_sections(0);
    general_options.mms_active = 1;
    smtp_settings.email_active = 1;
    // Shown through the window's own hub from bytes with both switches on, both boxes stay
    // checked: the exclusion applies only to clicks.
    window->config_hub->show_config();
    EXPECT_TRUE(page_of<SimCardPage>(*window).mms_active->isChecked());
    EXPECT_TRUE(page_of<SimCardPage>(*window).email_active->isChecked());
}

} // namespace
