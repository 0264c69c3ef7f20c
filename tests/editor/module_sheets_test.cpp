// module_sheets_test.cpp - the radio receiver's and the I/O nodes' sheets on the offscreen main
// window: the pinned requests of the ten module buttons with their questions and the PLC hub's
// rule, the typing limit of the low-battery SMS, and the I/O-node view of the status frame
// (ShowIoNodes through the installed live views) with its check boxes, caption, colours and
// editable cells. The queue is read with take_command.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "editor_fixture.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/io_nodes_sheet.h"
#include "editor/sheets/radio_receiver_sheet.h"
#include "panel/command_queue.h"
#include "panel/panel_status.h"
#include "panel/status_views.h"
#include "settings/io_nodes.h"
#include "settings/radio_receiver.h"
#include "support/configuration_state.h"
#include "support/module_record_fixtures.h"
#include "support/queued_commands.h"
#include "support/status_states.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns head extended with zero bytes to size, e.g. padded({0x01}, 32) is 0x01 followed by 31
// zeros; a head longer than size is cut down to it.
Bytes padded(Bytes head, std::size_t size)
{
    head.resize(size, 0);
    return head;
}

// Members are built in declaration order, so the configuration state and the recorded message
// boxes, which are bound to the fixture's reporter, exist before start_main_window runs; the
// sheets are then reached through page_of on that window.
struct ModuleSheets : EditorTestWithData {
    ConfigurationState state;
    WindowsWithRecordedBoxes boxes{reporter};
    std::unique_ptr<MainWindow> window = start_main_window();

    ModuleSheets()
    {
        // Empties the queue before each test body, so anything queued before the test, start-up
        // included, is not read as the test's result.
        clear_commands();
        window->show();
    }
    ~ModuleSheets() override
    {
        // Empties the queue before the window goes, so commands a test left behind do not reach
        // the next test.
        clear_commands();
        window.reset();
    }

    RadioReceiverSheet& radio() const { return page_of<RadioReceiverSheet>(*window); }
    IoNodesSheet& nodes() const { return page_of<IoNodesSheet>(*window); }
    // Writes flags and state into the hub's entry of module_table; the tests pass flags 0x01 for
    // an installed hub and 0x00 for none, and state 2 for a connected hub or 1 for one without
    // connection.
    static void plc_hub(std::uint8_t flags, std::uint8_t state)
    {
        module_table.entries[io_node_slot].flags = flags;
        module_table.entries[io_node_slot].state = state;
    }
    // The frame as the communication task shows it, through the installed live views.
    static void frame(StatusState state) { status_views().ShowIoNodes(status_frame_of(state)); }
    // Arguments go column first, then row, as in the grid's own cell().
    QString grid(int column, int row) const { return nodes().node_grid->cell(column, row); }
    // The hub grid's values sit in column 1, one row per item, so gateway(0) to gateway(3) read
    // its four shown values.
    QString gateway(int row) const { return nodes().hub_grid->cell(1, row); }
    // Walks from the control up its parent chain and, at each QStackedWidget met, makes the child
    // on that path current, so the control lies on visible pages before keys are sent to it.
    static void reveal(QWidget* control)
    {
        for (QWidget *child = control, *parent = control->parentWidget(); parent; child = parent, parent = parent->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(parent)) stack->setCurrentWidget(child);
    }
};

} // namespace

// ----------------------------------------------------------------------------------------------
// The ten module buttons

TEST_F(ModuleSheets, EachButtonQueuesItsRequestAsPinned)
{
    // One row of the table: an empty answer means no question is expected, and code 0 means the
    // action must queue nothing beyond the status command placed first.
    struct Case {
        const char* name;
        std::function<void(ModuleSheets&)> act;
        std::optional<bool> answer;   // the question's answer, when it asks
        bool hub_installed;
        std::int32_t code;            // 0: nothing queued
        Bytes request;
    };
    // Builds an action that finds a push button by its object name anywhere in the main window and
    // clicks it.
    const auto click = [](const char* button) {
        return [button](ModuleSheets& t) { t.window->findChild<QPushButton*>(QLatin1String(button))->click(); };
    };
    // Expected request of the outputs send; the other radio receiver cases share its bytes 2 to 9
    // and differ only in the first two.
    const Bytes fresh_type4 = {0x04, 0x03, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00};
    // The cases run in order on one window, so form values set by an earlier case, such as the
    // output modes, stay set for later ones.
    const Case cases[] = {
        {"Restart  paneli", click("resetqmv"), {}, false, cmd_keypads, padded({0x01}, 32)},
        {"Pokaż ekran wybóru adresu", click("AdvGlassButton8"), {}, false, cmd_keypads, padded({0x02}, 32)},
        {"Zapisz  konfigurację do KV4: Bistabilne/255, Monostabilne/40, Wyłączone/1, Real/10",
         [](ModuleSheets& t) {
             // Combo index and time for each of the four outputs, in output order.
             const std::pair<int, int> outputs[] = {{2, 255}, {1, 40}, {0, 1}, {3, 10}};
             for (std::size_t o = 0; o < 4; ++o) {
                 t.radio().output_modes[o]->setCurrentIndex(outputs[o].first);
                 t.radio().output_times[o]->setValue(outputs[o].second);
             }
             t.radio().send_outputs->click();
         },
         {}, false, cmd_radio_receiver, fresh_type4},
        {"Usuń pilota nr. 7 keeps the last bytes",
         [](ModuleSheets& t) {
             t.radio().remote_number->setValue(7);
             t.radio().delete_remote->click();
         },
         {}, false, cmd_radio_receiver, {0x02, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}},
        {"Dodaj  nowego pilota przez 10s", click("addnewpilot"), {}, false, cmd_radio_receiver,
         {0x01, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}},
        {"Usuń wszystkie piloty, No", click("deleteallpilots"), false, false, 0, {}},
        {"Usuń wszystkie piloty, Yes", click("deleteallpilots"), true, false, cmd_radio_receiver,
         {0x03, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}},
        {"Włącz tryb nauki without the hub", click("learn_node"), {}, false, 0, {}},
        {"Usuń moduł I/O without the hub", click("delIOmodule"), {}, false, 0, {}},
        {"Usuń wszystkie moduły I/O without the hub: no question", click("del_all_nodes"), {}, false, 0, {}},
        {"Prześlij ustawienia do modułów I/O without the hub", click("sendIO_settings"), {}, false, 0, {}},
        {"Prześlij ustawienia do modułów I/O, node 2 ticked",
         [](ModuleSheets& t) {
             t.nodes().node_grid->set_check_box(8, 2, true);
             t.nodes().send_settings_button->click();
         },
         {}, true, cmd_io_nodes, padded({0xF3, 0x00, 0x00, 0x00, 0x00, 0x01}, 32)},
        {"Usuń moduł I/O 3",
         [](ModuleSheets& t) {
             t.nodes().node_number->setValue(3);
             t.nodes().delete_node_button->click();
         },
         {}, true, cmd_io_nodes, padded({0xF5, 0x03, 0x00, 0x00, 0x00, 0x01}, 32)},
        {"Usuń wszystkie moduły I/O, No", click("del_all_nodes"), false, true, 0, {}},
        {"Usuń wszystkie moduły I/O, Yes", click("del_all_nodes"), true, true, cmd_io_nodes,
         padded({0xF5, 0xFF, 0x00, 0x00, 0x00, 0x01}, 32)},
        {"Włącz tryb nauki while learning is off", click("learn_node"), {}, true, cmd_io_nodes,
         padded({0xF4, 0x01, 0x00, 0x00, 0x00, 0x01}, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the hub for this case; without it these I/O-node buttons queue nothing, and
        // del_all_nodes does not even ask its question.
        plc_hub(c.hub_installed ? 0x01 : 0x00, 2);
        // Resets the recorded questions so the count checked at the end belongs to this case
        // alone.
        reporter.clear();
        // The answer is set before the action because the question is asked inside the click.
        if (c.answer) reporter.answer_next(*c.answer);
        clear_commands();
        // A status command placed first shows that the handler appends to the queue rather than
        // replacing it.
        queue_command(cmd_status, 0);
        c.act(*this);
        const std::vector<QueuedCommand> queued = take_queued_commands();
        ASSERT_FALSE(queued.empty());
        EXPECT_EQ(queued[0].code, cmd_status);   // no handler clears the queue
        // Two entries when the case expects a command, otherwise the status command alone.
        ASSERT_EQ(queued.size(), c.code ? 2u : 1u);
        if (c.code) {
            EXPECT_EQ(queued[1].code, c.code);
            EXPECT_EQ(queued[1].request, c.request);
        }
        // Exactly one question when the case gives an answer, none otherwise.
        EXPECT_EQ(reporter.questions().size(), c.answer ? 1u : 0u);
    }
}

TEST_F(ModuleSheets, QuestionsAskWithTheirTextCaptionAndIcon)
{
    // With the hub installed and No as the default answer, each delete-all button asks once and
    // the questions are recorded in click order; the remotes' question uses the error icon, the
    // modules' the question icon.
    plc_hub(0x01, 2);
    reporter.set_default_answer(false);
    radio().delete_all_remotes->click();
    nodes().delete_all_button->click();
    const std::vector<RecordingReporter::Box> asked = reporter.questions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Spowoduje usunięcie wszystkich pilotów, kontynuwać ?");
    EXPECT_EQ(asked[0].caption, "Pytanie");
    EXPECT_EQ(asked[0].icon, BoxIcon::error);
    EXPECT_FALSE(asked[0].default_yes);
    EXPECT_EQ(asked[1].text, "Spowoduje usunięcie wszystkich modułów, kontynuwać ?");
    EXPECT_EQ(asked[1].caption, "Pytanie");
    EXPECT_EQ(asked[1].icon, BoxIcon::question);
}

// Two commands queued back to back keep their own bytes, though they share the page's buffer.
TEST_F(ModuleSheets, EachQueuedCommandKeepsItsOwnRequest)
{
    radio().remote_number->setValue(12);
    radio().delete_remote->click();
    radio().remote_number->setValue(40);
    radio().delete_remote->click();
    const std::vector<QueuedCommand> queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 2u);
    // The remote number is stored less one: 12 gives 11 and 40 gives 39, as 7 gave 0x06 in the
    // button table.
    EXPECT_EQ(queued[0].request[1], 11);
    EXPECT_EQ(queued[1].request[1], 39);
    // The second request is still the full ten bytes.
    EXPECT_EQ(queued[1].request.size(), 10u);
}

// A loaded low-battery text longer than what may be typed shows whole and goes back unchanged;
// typing is limited to 20 characters.
TEST_F(ModuleSheets, LowBatterySmsKeepsALongerLoadedText)
{
    // Loads and shows the fixture records, so the sheet holds the fixture's low-battery text,
    // which is longer than the typing limit.
    fill_valid_module_records();
    show_config();
    EXPECT_EQ(radio().low_battery_sms->text(), fixture_low_battery_sms);
    // Reading the form back leaves the long text whole in radio_receiver_settings.
    radio().radio_receiver_from_form();
    EXPECT_STREQ(radio_receiver_settings.low_battery_sms, fixture_low_battery_sms);

    // The field must be on visible pages to take key clicks.
    reveal(radio().low_battery_sms);
    radio().low_battery_sms->clear();
    // 25 characters are typed and 20 kept, while the button SMS fields allow 30.
    QTest::keyClicks(radio().low_battery_sms, QString(25, QLatin1Char('y')));
    EXPECT_EQ(radio().low_battery_sms->text(), QString(20, QLatin1Char('y')));
    EXPECT_EQ(radio().buttons[0].sms_on->maxLength(), 30);
}

TEST_F(ModuleSheets, ResetShowsAnEmptyRecordAndTheOutputsOff)
{
    // Output 2 is changed after the load so that the reset must bring it back to Wyłączone.
    fill_valid_module_records();
    show_config();
    radio().output_modes[2]->setCurrentIndex(3);
    window->new_action->trigger();
    EXPECT_EQ(radio().buttons[0].function->currentText(), "brak funkcji");
    EXPECT_EQ(radio().buttons[0].zone->currentText(), "Strefa 1");
    EXPECT_EQ(radio().buttons[3].sms_off->text(), "");
    EXPECT_EQ(radio().output_modes[2]->currentText(), "Wyłączone");
    // The function list holds seven items, the last being panik głośny.
    EXPECT_EQ(radio().buttons[0].function->count(), 7);
    EXPECT_EQ(radio().buttons[0].function->itemText(6), "panik głośny");
}

// ----------------------------------------------------------------------------------------------
// The I/O-node view

TEST_F(ModuleSheets, AFrameShowsTheNodesAsPinned)
{
    // With the hub installed and connected, the io_nodes frame fills the hub grid, the node grid
    // and the learn caption.
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    EXPECT_EQ(gateway(0), "Jest");
    EXPECT_EQ(gateway(1), "1.5");
    EXPECT_EQ(gateway(2), "Otwarty");
    EXPECT_EQ(gateway(3), "Włączony");
    // Only the hub cell in row 3 gets a colour; row 2 has none, an empty optional.
    EXPECT_EQ(nodes().hub_cell_colours(1, 3)->background, QColor(255, 0, 0));
    EXPECT_FALSE(nodes().hub_cell_colours(1, 2));
    EXPECT_EQ(nodes().learn_button->text(), "Wyłącz tryb nauki");

    struct Cell {
        int column, row;
        const char* text;
    };
    // Row 2 shows Brak as an absent node; row 3 shows --- in columns 4 to 6 beside a zero address,
    // and row 8 shows --- in column 9.
    for (const Cell& c : {Cell{1, 1, "12.3"}, Cell{2, 1, "00:1a:2b:3c:4d:5e"}, Cell{4, 1, "230"}, Cell{5, 1, "1.2"},
                          Cell{6, 1, "276"}, Cell{7, 1, "Nac.długie"}, Cell{9, 1, "3"}, Cell{1, 2, "Brak"},
                          Cell{1, 3, "1.0"}, Cell{2, 3, "00:00:00:00:00:00"}, Cell{4, 3, "---"}, Cell{5, 3, "---"},
                          Cell{6, 3, "---"}, Cell{7, 3, "Nac.krótkie"}, Cell{9, 3, "7"}, Cell{9, 8, "---"}})
        EXPECT_EQ(grid(c.column, c.row), QString::fromUtf8(c.text)) << c.column << "," << c.row;
    // Columns 3 and 7 carry picture indexes rather than text.
    EXPECT_EQ(nodes().node_grid->picture(3, 1), 1);
    EXPECT_EQ(nodes().node_grid->picture(7, 1), 0);
    EXPECT_EQ(nodes().node_grid->picture(3, 3), 3);
    EXPECT_EQ(nodes().node_grid->picture(7, 3), 1);
    EXPECT_TRUE(nodes().node_grid->checked(8, 1));
    EXPECT_FALSE(nodes().node_grid->checked(8, 3));
    EXPECT_FALSE(nodes().node_cell_colours(2, 1));                                  // window colour
    EXPECT_EQ(nodes().node_cell_colours(5, 2)->background, QColor(128, 128, 128));  // absent
    EXPECT_EQ(nodes().node_cell_colours(1, 3)->background, QColor(255, 255, 0));    // retransmission
    EXPECT_EQ(nodes().node_cell_colours(1, 4)->background, QColor(255, 0, 0));      // no link
    // Rows 1, 3, 4 and 8 hold present nodes in this frame: only their columns 8 and 9 are
    // editable, while the header row, column 0 and every cell of an absent row are fixed; e.g. (8,
    // 1) is editable and (8, 2) fixed.
    for (int row = 0; row <= 8; ++row)
        for (int column = 0; column < 10; ++column) {
            const bool present = row == 1 || row == 3 || row == 4 || row == 8;
            EXPECT_EQ(nodes().node_cell_editable(column, row), present && column >= 8) << column << "," << row;
            EXPECT_EQ(nodes().node_cell_fixed(column, row), row == 0 || column == 0 || !present)
                << column << "," << row;
        }
}

TEST_F(ModuleSheets, TheFrameSetsTheTicksOnlyUntilTheUserHasThemOrTheLinkChanges)
{
    // The first frame sets the ticks from the frame; after the user changes them, a second frame
    // leaves them as the user set them.
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    ASSERT_TRUE(nodes().node_grid->checked(8, 1));
    nodes().node_grid->set_check_box(8, 1, false);   // the user's choice
    nodes().node_grid->set_check_box(8, 4, true);
    frame(StatusState::io_nodes);
    EXPECT_FALSE(nodes().node_grid->checked(8, 1));
    EXPECT_TRUE(nodes().node_grid->checked(8, 4));

    // After "readmodules" the next frame sets them again (the cable link's open and close: on the
    // link, module_sheets_link_test.cpp).
    page_of<ModulesPage>(*window).read_devices_button->click();
    // The read click clears io_node_view_loaded, so the next frame sets the ticks from the frame
    // again and undoes the user's row 1 and row 4 changes.
    EXPECT_FALSE(io_node_view_loaded);
    frame(StatusState::io_nodes);
    EXPECT_TRUE(nodes().node_grid->checked(8, 1));
    EXPECT_FALSE(nodes().node_grid->checked(8, 4));
    clear_commands();
}

TEST_F(ModuleSheets, AHubWithoutConnectionShowsMissingAndChangesNothingElse)
{
    // A connected frame fills the view first; the offline frame with hub state 1 then turns only
    // the hub's presence cell to Brak, keeps the other values and the caption, and does not mark
    // the view loaded.
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    plc_hub(0x01, 1);
    frame(StatusState::io_nodes_offline);
    EXPECT_EQ(gateway(0), "Brak");
    EXPECT_EQ(gateway(1), "1.5");
    EXPECT_EQ(grid(1, 1), "12.3");
    EXPECT_EQ(nodes().learn_button->text(), "Wyłącz tryb nauki");
    EXPECT_FALSE(io_node_view_loaded);
}

TEST_F(ModuleSheets, LearningOnOnOffChangesTheCaptionTwice)
{
    plc_hub(0x01, 2);
    // Counts caption changes over the frames on, on, off: the first on frame changes the caption,
    // the repeated one does not, and the off frame changes it back, giving 2.
    int changes = 0;
    QString shown = nodes().learn_button->text();
    StatusFrame on = status_frame_of(StatusState::io_nodes);
    StatusFrame off = on;
    off.bytes[io_node_block.offset + 2] = 0x01;   // tamper open, learning off
    for (const StatusFrame* f : {&on, &on, &off}) {
        status_views().ShowIoNodes(*f);
        if (nodes().learn_button->text() != shown) ++changes;
        shown = nodes().learn_button->text();
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(shown, "Włącz tryb nauki");
    // The same byte also turns the hub's row 3 value to its off text.
    EXPECT_EQ(gateway(3), "wyłączony");

    // The learn button asks for the opposite of what the last frame said.
    status_views().ShowIoNodes(on);
    // After an on frame the click asks to switch learning off, byte 1 being 0x00; with no frame
    // shown, the button table got 0x01, switching it on. The caption waits for the next frame.
    nodes().learn_button->click();
    const std::vector<QueuedCommand> queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ((Bytes{queued[0].request[0], queued[0].request[1]}), (Bytes{0xF4, 0x00}));
    EXPECT_EQ(nodes().learn_button->text(), "Wyłącz tryb nauki");
}

TEST_F(ModuleSheets, AnAbsentNodesCheckBoxCannotBeToggled)
{
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    reveal(nodes().node_grid);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const bool before = nodes().node_grid->checked(8, row);
        // setCurrentCell takes the row first, unlike checked and set_check_box, which take the
        // column first.
        nodes().node_grid->setCurrentCell(row, 8);
        QTest::keyClick(nodes().node_grid, Qt::Key_Space);
        // Space toggles the tick of present row 1 but leaves absent row 2 as it was.
        EXPECT_EQ(nodes().node_grid->checked(8, row), row == 1 ? !before : before);
    }
}
