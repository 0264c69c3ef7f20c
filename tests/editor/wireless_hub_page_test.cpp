// wireless_hub_page_test.cpp - the wireless hub's sheet offscreen with the configuration hub
// wired: the pinned requests of its commands, QXCFG in a pack, the status view on the sheet's
// controls, the questions, the switches, the cells and the graph. Controls are found by name or
// taken from the window; the queue is read with take_command.
#include <algorithm>
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "editor_fixture.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "image/text_field.h"
#include "panel/command_queue.h"
#include "settings/config_hub.h"
#include "settings/wireless_hub.h"
#include "support/configuration_state.h"
#include "support/hub_blocks.h"
#include "support/image_builder.h"
#include "support/live_view_frames.h"
#include "support/queued_commands.h"
#include "views/signal_graph.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the expected body of a hub command. Byte 0 is the code and byte 1 the parameter. Sixteen
// bytes of sensor_byte follow, then the button bytes. With no_buttons that is 2 + 16 + 6 = 24
// bytes: request_of(0x06, 0x5A, 0x07, no_buttons) gives 06 5A, sixteen 07 and six 00.
Bytes request_of(std::uint8_t code, std::uint8_t parameter, std::uint8_t sensor_byte, const Bytes& buttons)
{
    // Every byte starts as sensor_byte, so only the first two bytes and the tail from offset 18
    // need overwriting; the vector's length follows buttons.size().
    Bytes bytes(2 + 16 + buttons.size(), sensor_byte);
    bytes[0] = code;
    bytes[1] = parameter;
    std::copy(buttons.begin(), buttons.end(), bytes.begin() + 18);
    return bytes;
}

// Copies count bytes from offset at, so part(request, 0, 2) is the code and parameter pair. The
// caller must keep at + count within bytes, because the iterators are not checked.
Bytes part(const Bytes& bytes, std::size_t at, std::size_t count)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// Six zero button bytes, the tail that requests carry in tests that set no button control before
// sending.
const Bytes no_buttons(6, 0x00);

// Each test gets a fresh main window with the hub entered in the module table; the sheet is looked
// up through the window each time it is used.
struct WirelessHubPage : EditorTestWithData {
    WirelessHubPage()
    {
        // The global queue is emptied before the window starts, so each test reads only what its
        // own actions queued.
        clear_commands();
        window = start_main_window();
        // Flags 0x01 in entry 6 are what let the sheet send; with 0x00 nothing is queued, as
        // WithoutTheHubInstalledNothingIsSent shows.
        put_hub(0x01, 2);
    }
    ~WirelessHubPage() override
    {
        // Clearing before the window goes leaves the shared queue empty whatever this test left in
        // it.
        clear_commands();
        window.reset();
    }

    // Writes the global table, not fixture state, so a value set here stays until the next
    // constructor rewrites entry 6.
    static void put_hub(std::uint8_t flags, std::uint8_t state)
    {
        module_table.entries[6].flags = flags;
        module_table.entries[6].state = state;
        module_table.entries[6].software_version = 26;
    }
    // Hands the same frame to the sheet `times` times. The grids fill only on the sixth view, so
    // most tests pass 6, or 5 followed by one more view. A count of zero or less shows nothing.
    void view(const StatusFrame& frame, int times = 1)
    {
        for (int i = 0; i < times; ++i) sheet().show_hub_status(frame);
    }
    // Item 2 is the interval whose byte, 0x5A, becomes the second byte of the settings request.
    void choose_interval(int item) { sheet().poll_interval_buttons->button(item)->click(); }
    // Takes the column first, then the row, like cell(); setCurrentCell takes the row first.
    QString table(int column, int row) const { return sheet().sensor_grid->cell(column, row); }
    WirelessHubSheet& sheet() const { return page_of<WirelessHubSheet>(*window); }

    ConfigurationState state;
    WindowsWithRecordedBoxes boxes{reporter};
    std::unique_ptr<MainWindow> window;
};

TEST_F(WirelessHubPage, CommandsSendTheirPinnedRequests)
{
    choose_interval(2);   // "90s"
    queue_command(cmd_status, 0);
    sheet().send_settings_button->click();
    std::vector<QueuedCommand> queued = take_queued_commands();
    // The status command queued just before is gone, so sending settings empties the queue before
    // adding its own hub command.
    ASSERT_EQ(queued.size(), 1u);   // after a clear
    EXPECT_EQ(queued[0].code, cmd_hub);
    EXPECT_EQ(queued[0].request, request_of(0x06, 0x5A, 0x07, no_buttons));
    EXPECT_EQ(sheet().state.hub_mode_poll_count, 0);

    sheet().send_settings_button->click();
    sheet().sensor_grid->set_cell(1, 3, QStringLiteral("PIR"));
    sheet().sensor_number->setValue(3);
    sheet().delete_sensor_button->click();
    queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 2u);   // no clear
    EXPECT_EQ(queued[1].request, request_of(0x05, 0x03, 0x07, no_buttons));
    EXPECT_EQ(table(1, 3), "");     // row 3 emptied before the hub confirms
    EXPECT_EQ(sheet().state.hub_poll_count, 0);

    queue_command(cmd_status, 0);
    sheet().learn_mode->click();     // "Tryb nauki" on
    queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 1u);
    // The second byte is 0x03, the same as the sensor delete just before it, not the 0x5A of the
    // interval.
    EXPECT_EQ(queued[0].request, request_of(0x01, 0x03, 0x07, no_buttons));
}

// Each case starts with one status command queued and with counters 3 and 20. The queue length
// then shows whether the handler clears the queue, and the counters show which one it resets:
// switches clear the queue and zero the mode counter, sensor deletes zero the poll counter, and
// remote deletes keep both.
TEST_F(WirelessHubPage, EachHandlerQueuesItsCode)
{
    struct Case {
        const char* name;
        std::function<void(WirelessHubPage&)> act;
        std::uint8_t code;
        std::uint8_t parameter;
        bool clears;
        int poll_count;        // after it, from 3
        int mode_poll_count;   // after it, from 20
    };
    const Case cases[] = {
        {"learn mode on", [](WirelessHubPage& t) { t.sheet().learn_mode->click(); }, 1, 0x5A, true, 3, 0},
        {"learn mode off", [](WirelessHubPage& t) { t.sheet().learn_mode->click(); }, 0, 0x5A, true, 3, 0},
        {"walk test on", [](WirelessHubPage& t) { t.sheet().walk_test->click(); }, 3, 0x5A, true, 3, 0},
        {"walk test off", [](WirelessHubPage& t) { t.sheet().walk_test->click(); }, 2, 0x5A, true, 3, 0},
        {"delete sensor 16", [](WirelessHubPage& t) { t.sheet().sensor_number->setValue(16); t.sheet().delete_sensor_button->click(); },
         5, 16, false, 0, 20},
        {"delete remote 8", [](WirelessHubPage& t) { t.sheet().remote_number->setValue(8); t.sheet().delete_remote_button->click(); },
         8, 8, false, 3, 20},
        {"delete all sensors", [](WirelessHubPage& t) { t.sheet().delete_all_sensors_button->click(); }, 4, 8, false, 0, 20},
        {"delete all remotes", [](WirelessHubPage& t) { t.sheet().delete_all_remotes_button->click(); }, 9, 8, false, 3, 20},
    };
    // The cases run in order, and each expects the second byte that the request before it carried;
    // this settings send gives the first switch case its 0x5A.
    choose_interval(2);
    sheet().send_settings_button->click();
    // The delete-all handlers ask first; a default yes lets them queue.
    reporter.set_default_answer(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_commands();
        queue_command(cmd_status, 0);
        // Both counters are set again for each case, because the case before may have reset one of
        // them.
        sheet().state.hub_poll_count = 3;
        sheet().state.hub_mode_poll_count = 20;
        c.act(*this);
        const std::vector<QueuedCommand> queued = take_queued_commands();
        // Clearing handlers leave only the hub command; the others queue it behind the status
        // command, so the hub command is always last.
        ASSERT_EQ(queued.size(), c.clears ? 1u : 2u);
        EXPECT_EQ(queued.back().code, cmd_hub);
        EXPECT_EQ(part(queued.back().request, 0, 2), (Bytes{c.code, c.parameter}));
        EXPECT_EQ(sheet().state.hub_poll_count, c.poll_count);
        EXPECT_EQ(sheet().state.hub_mode_poll_count, c.mode_poll_count);
    }
}

// Six views put "Jest" in column 8 of row 1. Each No must leave that row, the poll counter and the
// queue as they were, and must still have asked exactly once.
TEST_F(WirelessHubPage, DeletingEverythingAsksFirstAndNoDoesNothing)
{
    view(live_view_frames::hub_s(), 6);
    for (QPushButton* button : {sheet().delete_all_sensors_button, sheet().delete_all_remotes_button}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The recorded questions are cleared for each button, so the loop checks only that
        // button's question.
        reporter.clear();
        sheet().state.hub_poll_count = 7;
        reporter.answer_next(false);
        button->click();
        EXPECT_TRUE(take_queued_commands().empty());
        EXPECT_EQ(table(8, 1), "Jest");
        EXPECT_EQ(sheet().state.hub_poll_count, 7);
        ASSERT_EQ(reporter.questions().size(), 1u);
        const RecordingReporter::Box q = reporter.questions()[0];
        EXPECT_EQ(q.text, text(button == sheet().delete_all_sensors_button ? "IDS_450" : "IDS_451"));
        EXPECT_EQ(q.caption, "Pytanie");
        EXPECT_EQ(q.icon, BoxIcon::error);
        EXPECT_FALSE(q.default_yes);
    }
    // With yes, the sensors' delete queues its one command and empties column 8 of every sensor
    // row, 1 to 16, along with the picture in column 2 of row 1.
    reporter.answer_next(true);
    sheet().delete_all_sensors_button->click();
    EXPECT_EQ(take_queued_commands().size(), 1u);
    for (int row = 1; row <= 16; ++row) EXPECT_EQ(table(8, row), "") << row;
    EXPECT_FALSE(sheet().sensor_grid->picture(2, 1));
}

TEST_F(WirelessHubPage, AFrameWhileAskedUpdatesBehindTheQuestionAndYesStillQueues)
{
    view(live_view_frames::hub_s(), 5);
    // The hook answers in place of the question box, so its view runs while the click handler is
    // still waiting; returning true answers yes.
    QuestionHook asking([this] {
        view(live_view_frames::hub_s());   // a status frame arrives while the question is open
        return true;
    });
    sheet().delete_all_remotes_button->click();
    EXPECT_EQ(sheet().status_grid->cell(1, 2), "13.8");   // the sixth view ran behind the question
    const std::vector<QueuedCommand> queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 1u);
    // 0x09 is the code that the delete-all-remotes case expects in EachHandlerQueuesItsCode.
    EXPECT_EQ(queued[0].request[0], 0x09);
}

TEST_F(WirelessHubPage, WithoutTheHubInstalledNothingIsSent)
{
    // Flags 0x00, after the constructor's 0x01, leave the hub not installed.
    put_hub(0x00, 2);
    reporter.set_default_answer(true);
    for (QAbstractButton* control : std::initializer_list<QAbstractButton*>{
             sheet().learn_mode, sheet().walk_test, sheet().delete_all_sensors_button, sheet().delete_sensor_button, sheet().delete_remote_button,
             sheet().delete_all_remotes_button, sheet().send_settings_button, sheet().read_settings_button})
        control->click();
    EXPECT_TRUE(take_queued_commands().empty());
    EXPECT_TRUE(reporter.questions().empty());
    EXPECT_EQ(reporter.default_beeps(), 2);   // sendqxconfig and readsensorsbutton
    EXPECT_TRUE(sheet().learn_mode->isChecked());   // a switch moved stays moved
}

TEST_F(WirelessHubPage, SixthViewOfAStateReportOnTheSheet)
{
    view(live_view_frames::hub_s(), 5);
    // Five views leave the status grid empty.
    EXPECT_EQ(sheet().status_grid->cell(1, 0), "");
    view(live_view_frames::hub_s());
    const QStringList stat = {"Jest", "", "13.8", "Zamknięty", "Włączony", "Włączony", "-80"};
    // Row 1 is not compared, so its empty entry in stat only keeps the indices aligned with the
    // rows.
    for (int row = 0; row < 7; ++row)
        if (row != 1) {
            EXPECT_EQ(sheet().status_grid->cell(1, row), stat[row]) << row;
        }
    EXPECT_EQ(sheet().status_grid->cell_colours(1, 6)->background, QColor(Qt::yellow));
    EXPECT_EQ(sheet().status_grid->cell_colours(1, 5)->background, QColor(Qt::red));
    EXPECT_EQ(sheet().status_grid->cell_colours(1, 4)->background, QColor(0, 255, 0));
    EXPECT_EQ(table(8, 1), "Jest");
    EXPECT_EQ(table(8, 2), "Brak");
    EXPECT_EQ(sheet().sensor_grid->cell_colours(3, 2)->background, QColor(Qt::red));
    EXPECT_EQ(sheet().sensor_grid->cell_colours(3, 3)->background, QColor(Qt::yellow));
    for (int row = 4; row <= 16; ++row) EXPECT_EQ(sheet().sensor_grid->cell_colours(5, row)->background, QColor(128, 128, 128));
    EXPECT_EQ(sheet().sensor_grid->picture(2, 1), 0);
    EXPECT_EQ(sheet().remote_grid->cell(0, 1), "3");
    EXPECT_EQ(sheet().remote_grid->picture(1, 1), 1);
    for (int b = 2; b <= 5; ++b) EXPECT_EQ(sheet().remote_grid->picture(b, 1), 0);
    EXPECT_EQ(sheet().remote_grid->cell(6, 1), "Dobry");
    EXPECT_EQ(sheet().remote_grid->cell(7, 1), "Słaba");
    EXPECT_FALSE(sheet().remote_grid->cell_colours(1, 1));   // sensor 1 is programmed, linked, charged
    EXPECT_TRUE(sheet().learn_mode->isChecked());
    EXPECT_TRUE(sheet().walk_test->isChecked());
    EXPECT_EQ(reporter.info_beeps(), 1);
    EXPECT_EQ(window->status_panel->text().toStdString(), hub_result_text(4));
    EXPECT_TRUE(take_queued_commands().empty());   // a report that moves the switches queues nothing
    EXPECT_TRUE(sheet().sensor_edit_group->isEnabled());

    put_hub(0x01, 1);   // the first frame after an identification left it unconnected
    // One frame is enough now, because the six views above already passed the sixth.
    view(live_view_frames::hub_missing());
    EXPECT_EQ(sheet().status_grid->cell(1, 0), "Brak");
    EXPECT_EQ(sheet().status_grid->cell(1, 6), "???");
    EXPECT_FALSE(sheet().sensor_edit_group->isEnabled());
}

TEST_F(WirelessHubPage, SixthViewOfAFullReportAndReadingTheSettings)
{
    view(live_view_frames::hub_f(), 6);
    EXPECT_EQ(table(1, 1), "PIR");
    EXPECT_EQ(table(1, 2), "Kontaktron");
    EXPECT_EQ(table(1, 3), "???");
    EXPECT_EQ(table(1, 4), "Brak");
    // Each entry is compared with column c by index c - 4. Column 8 is skipped, so its empty entry
    // only keeps the list aligned.
    const QStringList row1 = {"Dobry", "-60", "80", "3.10", "", "6", "PULSE 3", "30kg"};
    for (int c = 4; c <= 11; ++c)
        if (c != 8) {
            EXPECT_EQ(table(c, 1), row1[c - 4]) << c;
        }
    EXPECT_EQ(table(4, 2), "Znikomy");
    EXPECT_EQ(table(7, 2), "<3V");
    // Row 2 is not a PIR row. Its setting cells stay empty and fixed, and
    // OnlyAPirRowsSettingsOpenAnEditor shows that they open no editor.
    for (int c = 9; c <= 11; ++c) {
        EXPECT_EQ(table(c, 2), "") << c;
        EXPECT_TRUE(sheet().sensor_grid->is_fixed(c, 2)) << c;
    }
    EXPECT_EQ(sheet().buttons[0].function->currentText(), "wył.czuwanie/alarm");
    EXPECT_EQ(sheet().buttons[0].zone->currentText(), "Strefa 3");
    EXPECT_TRUE(sheet().buzzer->isChecked());
    const std::vector<std::optional<int>> sensor1 = sheet().signal_graph->values(0);
    ASSERT_EQ(sensor1.size(), 1u);
    EXPECT_EQ(sensor1[0], 60);
    EXPECT_EQ(sheet().signal_graph->values(1)[0], 25);
    EXPECT_EQ(sheet().signal_graph->values(16)[0], 120);   // drawn at the top edge
    EXPECT_FALSE(sheet().signal_graph->values(2)[0]);

    // Later reports leave the user's settings; "Odczytaj ustawienia z QX" brings the hub's back.
    sheet().sensor_grid->set_cell(9, 1, QStringLiteral("2"));
    // A later full report leaves the user's value in column 9.
    view(live_view_frames::hub_f());
    EXPECT_EQ(table(9, 1), "2");
    // With the mode counter at 10 the read changes nothing: the cell keeps 2 and interval button 1
    // stays checked. At 11 it brings back the reported 6 and "90s". Reading therefore needs the
    // counter above ten, the same bound that the switches follow.
    sheet().state.hub_mode_poll_count = 10;
    sheet().read_settings_button->click();
    EXPECT_EQ(table(9, 1), "2");
    EXPECT_TRUE(sheet().poll_interval_buttons->button(1)->isChecked());
    sheet().state.hub_mode_poll_count = 11;
    sheet().read_settings_button->click();
    EXPECT_EQ(table(9, 1), "6");
    EXPECT_TRUE(sheet().poll_interval_buttons->button(2)->isChecked());   // "90s" as reported
    sheet().send_settings_button->click();
    const std::vector<QueuedCommand> queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 1u);
    // 3 + 15 + 6 = 24 bytes: 06, then 5A from the read interval, then 0x36 as sensor 1's byte
    // after the read. The other fifteen sensor bytes stay 07, and the six button bytes follow, the
    // same six that ControlsGiveTheRecordsBytes finds in the state.
    Bytes expected(3 + 15, 0x07);
    expected[0] = 0x06;
    expected[1] = 0x5A;
    expected[2] = 0x36;
    for (std::uint8_t b : {0x25, 0x00, 0x00, 0x00, 0x00, 0x01}) expected.push_back(b);
    EXPECT_EQ(queued[0].request, expected);
}

TEST_F(WirelessHubPage, OnlyAPirRowsSettingsOpenAnEditor)
{
    view(live_view_frames::hub_f(), 6);
    SettingsGrid* grid = sheet().sensor_grid;
    struct Case { int column, row; bool opens; };
    // Each case is a column and a row. Only columns 9 to 11 of row 1, the PIR row, open an editor.
    for (const Case& c : {Case{9, 1, true}, Case{10, 1, true}, Case{11, 1, true}, Case{9, 2, false}, Case{10, 3, false},
                          Case{11, 4, false}, Case{0, 1, false}, Case{5, 1, false}, Case{9, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        // setCurrentCell takes the row first, the reverse of the order used by Case and cell().
        grid->setCurrentCell(c.row, c.column);
        QTest::keyClick(grid, Qt::Key_F2);
        EXPECT_EQ(grid->editing(), c.opens);
        // Closing the editor after each case keeps one case's editor from counting in the next.
        grid->end_editing();
    }
    // sensor_cell_editor reports an editor's kind, range and items without opening it.
    const CellEditor sensitivity = sheet().sensor_cell_editor(9, 1);
    EXPECT_EQ(sensitivity.kind, CellEditor::Kind::spin);
    EXPECT_EQ(sensitivity.minimum, 1);
    EXPECT_EQ(sensitivity.maximum, 8);
    EXPECT_EQ(sheet().sensor_cell_editor(10, 1).items, (QStringList{"PULSE 1", "PULSE 2", "PULSE 3", "PULSE 4"}));
    EXPECT_EQ(sheet().sensor_cell_editor(11, 1).items, (QStringList{"12kg", "30kg"}));
    // The remote grid edits nothing.
    sheet().remote_grid->setCurrentCell(1, 0);
    QTest::keyClick(sheet().remote_grid, Qt::Key_F2);
    EXPECT_FALSE(sheet().remote_grid->editing());
}

TEST_F(WirelessHubPage, SwitchesFollowAReportOnlyAboveTenModePolls)
{
    sheet().state.hub_poll_count = 10;
    sheet().state.hub_mode_poll_count = 0;
    // Ten views, with the mode counter starting at 0, leave both switches unchecked; the eleventh
    // view passes ten and sets them from the report.
    view(live_view_frames::hub_s(), 10);
    EXPECT_FALSE(sheet().learn_mode->isChecked());
    EXPECT_FALSE(sheet().walk_test->isChecked());
    view(live_view_frames::hub_s());
    EXPECT_TRUE(sheet().learn_mode->isChecked());
    EXPECT_TRUE(sheet().walk_test->isChecked());
    EXPECT_TRUE(take_queued_commands().empty());
    // The report checked walk_test, so this click unchecks it and sends 0x02, walk test off.
    sheet().walk_test->click();   // the user's click sends
    const std::vector<QueuedCommand> queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].request[0], 0x02);
}

TEST_F(WirelessHubPage, PackRightAfterStartUpHoldsTheButtonBytesShown)
{
    // Every pack in this file returns 52412. Right after start-up the 362-byte QXCFG section is
    // all zero except offset 320.
    ASSERT_EQ(pack_config_image(), 52412);
    Bytes expected(362, 0);
    expected[320] = 0x01;
    EXPECT_EQ(image_section("QXCFG"), expected);
}

TEST_F(WirelessHubPage, ControlsGiveTheRecordsBytes)
{
    sheet().buttons[0].function->setCurrentIndex(5);
    sheet().buttons[0].zone->setCurrentIndex(2);
    sheet().buttons[0].add_number->setChecked(true);
    QTest::keyClicks(sheet().buttons[0].sms_on, "ALARM");
    QTest::keyClicks(sheet().buttons[0].sms_off, "KONIEC");
    QTest::keyClicks(sheet().low_battery_sms, "BATERIA");
    sheet().low_battery_add_number->setChecked(true);
    sheet().buzzer->setChecked(true);
    sheet().send_to->item(0)->setCheckState(Qt::Checked);
    sheet().send_to->item(2)->setCheckState(Qt::Checked);
    ASSERT_EQ(pack_config_image(), 52412);
    const Bytes qxcfg = image_section("QXCFG");
    // 0x25 holds function index 5 in its low four bits and zone index 2 in its high four. Then
    // come 0x01 for add_number and "ALARM" with its terminating zero.
    EXPECT_EQ(part(qxcfg, 0, 8), (Bytes{0x25, 0x01, 0x41, 0x4C, 0x41, 0x52, 0x4D, 0x00}));
    // Button 0's sms_off starts at offset 33.
    EXPECT_EQ(part(qxcfg, 33, 7), (Bytes{0x4B, 0x4F, 0x4E, 0x49, 0x45, 0x43, 0x00}));
    EXPECT_EQ(part(qxcfg, 320, 2), (Bytes{0x05, 0x03}));
    // low_battery_sms starts at offset 322: "BATERIA" and its zero.
    EXPECT_EQ(part(qxcfg, 322, 8), (Bytes{0x42, 0x41, 0x54, 0x45, 0x52, 0x49, 0x41, 0x00}));
    // Packing also stores the button bytes in the sheet state; they are the six that end the
    // settings request in SixthViewOfAFullReportAndReadingTheSettings.
    EXPECT_EQ(sheet().state.hub_button_bytes, (HubButtonBytes{0x25, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

TEST_F(WirelessHubPage, LoadedConfigGoesThroughShowCollectAndPackUnchanged)
{
    for (int b = 0; b < 5; ++b) {
        // Each button gets a different byte, with b in the low four bits and 3 - b % 4 in the high
        // four: b = 0 gives 0x30 and b = 4 gives 0x34.
        hub_config.buttons[b].function_zone = static_cast<std::uint8_t>(b | (3 - b % 4) << 4);
        hub_config.buttons[b].add_number = static_cast<std::uint8_t>(b % 2);
        text_to_field("Włącz " + std::to_string(b), hub_config.buttons[b].sms_on);
        text_to_field(std::string(29, 'z') + std::to_string(b), hub_config.buttons[b].sms_off);   // 30 characters
    }
    hub_config.send_mask = 0xA5;
    hub_config.options = 0x03;
    // The 29 bytes copy the 28 characters and their terminating zero.
    std::memcpy(hub_config.low_battery_sms, "Slaba bateria w czujce nr 12", 29);   // 28: above the typing limit
    // A reserved byte that no control shows must also come through unchanged.
    hub_config.reserved_353[8] = 0x44;
    HubConfig loaded;
    // The raw copy is taken before any show, as the reference that the packed section must equal.
    std::memcpy(&loaded, &hub_config, sizeof loaded);

    show_config();
    EXPECT_EQ(sheet().low_battery_sms->text(), "Slaba bateria w czujce nr 12");
    ASSERT_EQ(pack_config_image(), 52412);
    const ConfigImage first = config_image;
    show_config();
    ASSERT_EQ(pack_config_image(), 52412);
    // Two rounds of showing and packing must give the same whole image, so showing and collecting
    // change nothing.
    EXPECT_EQ(std::memcmp(&first, &config_image, sizeof first), 0);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&loaded);
    EXPECT_EQ(image_section("QXCFG"), Bytes(p, p + sizeof loaded));
}

TEST_F(WirelessHubPage, LowBatteryTypingStopsAtTwentyButALoadedTextMayBeShortened)
{
    QTest::keyClicks(sheet().low_battery_sms, QString(25, QLatin1Char('a')));
    // Typing stops at 20 characters.
    EXPECT_EQ(sheet().low_battery_sms->text().size(), 20);
    text_to_field(std::string(25, 'b'), hub_config.low_battery_sms);
    show_config();
    EXPECT_EQ(sheet().low_battery_sms->text().size(), 25);
    // end(false) puts the cursor after the last character, so the backspace removes one character.
    sheet().low_battery_sms->end(false);
    QTest::keyClick(sheet().low_battery_sms, Qt::Key_Backspace);
    EXPECT_EQ(sheet().low_battery_sms->text().size(), 24);
    QTest::keyClick(sheet().low_battery_sms, Qt::Key_B);
    // A loaded text over the limit may shrink, but typing into it at 24 characters is still
    // refused.
    EXPECT_EQ(sheet().low_battery_sms->text().size(), 24);
}

TEST_F(WirelessHubPage, ColourBoxRecolorsTheClickedLineOnly)
{
    sheet().drawn_lines->setCurrentRow(3);
    EXPECT_EQ(sheet().state.hub_graph_line, 3);
    EXPECT_EQ(sheet().line_colour->currentIndex(), static_cast<int>(StandardColour::yellow));
    // Emitting activated runs the same handler as a user's choice in the box.
    emit sheet().line_colour->activated(static_cast<int>(StandardColour::navy));
    EXPECT_EQ(sheet().signal_graph->line_colour(3), QColor(0, 0, 128));
    EXPECT_EQ(sheet().signal_graph->line_colour(15), QColor(Qt::yellow));   // the same colour before, not changed
    EXPECT_EQ(sheet().state.hub_graph_colors[3], StandardColour::navy);

    // Unticking a sensor only decides whether its line is drawn.
    sheet().drawn_lines->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(take_queued_commands().empty());
    view(live_view_frames::hub_f(), 6);
    EXPECT_FALSE(sheet().signal_graph->values(0)[0]);
    EXPECT_EQ(sheet().signal_graph->values(1)[0], 25);
}

TEST_F(WirelessHubPage, SheetHoldsEachControlOnceAndMovedPircommlost)
{
    // The sheet sits in ModulesPage's stack at wireless_hub_sheet, and its page is named
    // "wisppage".
    QWidget* host = page_of<ModulesPage>(*window).sheets->widget(ModulesPage::wireless_hub_sheet);
    EXPECT_EQ(host->objectName(), "wisppage");
    // Each name must occur exactly once in the window and lie inside that page.
    for (const char* name : {"qxtable", "qxeditgroup", "sensorid", "qx_comm", "qx_funa", "qx_fune", "qx_smsc2", "add_id_e",
                             "pilotygrid", "qx_pilot_nr", "rssigraph", "draw_enable", "colorbox", "qxstat", "qx_sendmask",
                             "qx_lowbat", "qxprogram", "walk", "qxstrefatamper", "pircommlost"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(window->findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1u);
        EXPECT_TRUE(host->isAncestorOf(window->findChild<QWidget*>(QString::fromLatin1(name))));
    }
    EXPECT_EQ(sheet().buttons[0].function->count(), 8);
    EXPECT_EQ(sheet().buttons[0].function->itemText(7), "sprawdź status");
    // Seventeen lines: values 0 to 16 of the graph, with the last one named "Szum".
    EXPECT_EQ(sheet().drawn_lines->count(), 17);
    EXPECT_EQ(sheet().drawn_lines->item(16)->text(), "Szum");
    EXPECT_EQ(sheet().drawn_lines->item(15)->checkState(), Qt::Checked);
    EXPECT_EQ(sheet().sensor_grid->cell(0, 16), "16.");
    EXPECT_EQ(sheet().sensor_grid->cell(8, 0), "Połączony z QX");
}

} // namespace
