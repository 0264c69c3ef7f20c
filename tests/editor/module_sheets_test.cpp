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

Bytes padded(Bytes head, std::size_t size)
{
    head.resize(size, 0);
    return head;
}

struct ModuleSheets : EditorTestWithData {
    ConfigurationState state;
    WindowsWithRecordedBoxes boxes{reporter};
    std::unique_ptr<MainWindow> window = start_main_window();

    ModuleSheets()
    {
        clear_commands();
        window->show();
    }
    ~ModuleSheets() override
    {
        clear_commands();
        window.reset();
    }

    static void plc_hub(std::uint8_t flags, std::uint8_t state)
    {
        module_table.entries[io_node_slot].flags = flags;
        module_table.entries[io_node_slot].state = state;
    }
    // The frame as the communication task shows it, through the installed live views.
    static void frame(StatusState state) { status_views().ShowIoNodes(status_frame_of(state)); }
    QString grid(int column, int row) const { return window->plcgrid->cell(column, row); }
    QString gateway(int row) const { return window->plcgateway->cell(1, row); }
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
    struct Case {
        const char* name;
        std::function<void(ModuleSheets&)> act;
        std::optional<bool> answer;   // the question's answer, when it asks
        bool hub_installed;
        std::int32_t code;            // 0: nothing queued
        Bytes request;
    };
    const auto click = [](QPushButton* MainWindow::*button) {
        return [button](ModuleSheets& t) { (t.window.get()->*button)->click(); };
    };
    const Bytes fresh_type4 = {0x04, 0x03, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00};
    const Case cases[] = {
        {"Restart  paneli", click(&MainWindow::resetqmv), {}, false, cmd_keypads, padded({0x01}, 32)},
        {"Pokaż ekran wybóru adresu", click(&MainWindow::AdvGlassButton8), {}, false, cmd_keypads, padded({0x02}, 32)},
        {"Zapisz  konfigurację do KV4: Bistabilne/255, Monostabilne/40, Wyłączone/1, Real/10",
         [](ModuleSheets& t) {
             const std::pair<int, int> outputs[] = {{2, 255}, {1, 40}, {0, 1}, {3, 10}};
             for (std::size_t o = 0; o < 4; ++o) {
                 t.window->kv4_outmode[o]->setCurrentIndex(outputs[o].first);
                 t.window->kv4_outtime[o]->setValue(outputs[o].second);
             }
             t.window->sendoutsconfig->click();
         },
         {}, false, cmd_radio_receiver, fresh_type4},
        {"Usuń pilota nr. 7 keeps the last bytes",
         [](ModuleSheets& t) {
             t.window->pilotnb->setValue(7);
             t.window->deletepilotnb->click();
         },
         {}, false, cmd_radio_receiver, {0x02, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}},
        {"Dodaj  nowego pilota przez 10s", click(&MainWindow::addnewpilot), {}, false, cmd_radio_receiver,
         {0x01, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}},
        {"Usuń wszystkie piloty, No", click(&MainWindow::deleteallpilots), false, false, 0, {}},
        {"Usuń wszystkie piloty, Yes", click(&MainWindow::deleteallpilots), true, false, cmd_radio_receiver,
         {0x03, 0x06, 0xFF, 0x02, 0x28, 0x01, 0x01, 0x04, 0x0A, 0x00}},
        {"Włącz tryb nauki without the hub", click(&MainWindow::learn_node), {}, false, 0, {}},
        {"Usuń moduł I/O without the hub", click(&MainWindow::delIOmodule), {}, false, 0, {}},
        {"Usuń wszystkie moduły I/O without the hub: no question", click(&MainWindow::del_all_nodes), {}, false, 0, {}},
        {"Prześlij ustawienia do modułów I/O without the hub", click(&MainWindow::sendIO_settings), {}, false, 0, {}},
        {"Prześlij ustawienia do modułów I/O, node 2 ticked",
         [](ModuleSheets& t) {
             t.window->plcgrid->set_check_box(8, 2, true);
             t.window->sendIO_settings->click();
         },
         {}, true, cmd_io_nodes, padded({0xF3, 0x00, 0x00, 0x00, 0x00, 0x01}, 32)},
        {"Usuń moduł I/O 3",
         [](ModuleSheets& t) {
             t.window->node_ID->setValue(3);
             t.window->delIOmodule->click();
         },
         {}, true, cmd_io_nodes, padded({0xF5, 0x03, 0x00, 0x00, 0x00, 0x01}, 32)},
        {"Usuń wszystkie moduły I/O, No", click(&MainWindow::del_all_nodes), false, true, 0, {}},
        {"Usuń wszystkie moduły I/O, Yes", click(&MainWindow::del_all_nodes), true, true, cmd_io_nodes,
         padded({0xF5, 0xFF, 0x00, 0x00, 0x00, 0x01}, 32)},
        {"Włącz tryb nauki while learning is off", click(&MainWindow::learn_node), {}, true, cmd_io_nodes,
         padded({0xF4, 0x01, 0x00, 0x00, 0x00, 0x01}, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plc_hub(c.hub_installed ? 0x01 : 0x00, 2);
        reporter.clear();
        if (c.answer) reporter.answer_next(*c.answer);
        clear_commands();
        queue_command(cmd_status, 0);
        c.act(*this);
        const std::vector<QueuedCommand> queued = take_queued_commands();
        ASSERT_FALSE(queued.empty());
        EXPECT_EQ(queued[0].code, cmd_status);   // no handler clears the queue
        ASSERT_EQ(queued.size(), c.code ? 2u : 1u);
        if (c.code) {
            EXPECT_EQ(queued[1].code, c.code);
            EXPECT_EQ(queued[1].request, c.request);
        }
        EXPECT_EQ(reporter.questions().size(), c.answer ? 1u : 0u);
    }
}

TEST_F(ModuleSheets, QuestionsAskWithTheirTextCaptionAndIcon)
{
    plc_hub(0x01, 2);
    reporter.set_default_answer(false);
    window->deleteallpilots->click();
    window->del_all_nodes->click();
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
    window->pilotnb->setValue(12);
    window->deletepilotnb->click();
    window->pilotnb->setValue(40);
    window->deletepilotnb->click();
    const std::vector<QueuedCommand> queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].request[1], 11);
    EXPECT_EQ(queued[1].request[1], 39);
    EXPECT_EQ(queued[1].request.size(), 10u);
}

// A loaded low-battery text longer than what may be typed shows whole and goes back unchanged;
// typing is limited to 20 characters.
TEST_F(ModuleSheets, LowBatterySmsKeepsALongerLoadedText)
{
    fill_valid_module_records();
    show_config();
    EXPECT_EQ(window->smslowbat->text(), fixture_low_battery_sms);
    window->radio_receiver_from_form();
    EXPECT_STREQ(radio_receiver_settings.low_battery_sms, fixture_low_battery_sms);

    reveal(window->smslowbat);
    window->smslowbat->clear();
    QTest::keyClicks(window->smslowbat, QString(25, QLatin1Char('y')));
    EXPECT_EQ(window->smslowbat->text(), QString(20, QLatin1Char('y')));
    EXPECT_EQ(window->kv4_buttons[0].sms_on->maxLength(), 30);
}

TEST_F(ModuleSheets, ResetShowsAnEmptyRecordAndTheOutputsOff)
{
    fill_valid_module_records();
    show_config();
    window->kv4_outmode[2]->setCurrentIndex(3);
    window->new_action->trigger();
    EXPECT_EQ(window->kv4_buttons[0].function->currentText(), "brak funkcji");
    EXPECT_EQ(window->kv4_buttons[0].zone->currentText(), "Strefa 1");
    EXPECT_EQ(window->kv4_buttons[3].sms_off->text(), "");
    EXPECT_EQ(window->kv4_outmode[2]->currentText(), "Wyłączone");
    EXPECT_EQ(window->kv4_buttons[0].function->count(), 7);
    EXPECT_EQ(window->kv4_buttons[0].function->itemText(6), "panik głośny");
}

// ----------------------------------------------------------------------------------------------
// The I/O-node view

TEST_F(ModuleSheets, AFrameShowsTheNodesAsPinned)
{
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    EXPECT_EQ(gateway(0), "Jest");
    EXPECT_EQ(gateway(1), "1.5");
    EXPECT_EQ(gateway(2), "Otwarty");
    EXPECT_EQ(gateway(3), "Włączony");
    EXPECT_EQ(window->plcgatewayGetCellColor(1, 3)->background, QColor(255, 0, 0));
    EXPECT_FALSE(window->plcgatewayGetCellColor(1, 2));
    EXPECT_EQ(window->learn_node->text(), "Wyłącz tryb nauki");

    struct Cell {
        int column, row;
        const char* text;
    };
    for (const Cell& c : {Cell{1, 1, "12.3"}, Cell{2, 1, "00:1a:2b:3c:4d:5e"}, Cell{4, 1, "230"}, Cell{5, 1, "1.2"},
                          Cell{6, 1, "276"}, Cell{7, 1, "Nac.długie"}, Cell{9, 1, "3"}, Cell{1, 2, "Brak"},
                          Cell{1, 3, "1.0"}, Cell{2, 3, "00:00:00:00:00:00"}, Cell{4, 3, "---"}, Cell{5, 3, "---"},
                          Cell{6, 3, "---"}, Cell{7, 3, "Nac.krótkie"}, Cell{9, 3, "7"}, Cell{9, 8, "---"}})
        EXPECT_EQ(grid(c.column, c.row), QString::fromUtf8(c.text)) << c.column << "," << c.row;
    EXPECT_EQ(window->plcgrid->picture(3, 1), 1);
    EXPECT_EQ(window->plcgrid->picture(7, 1), 0);
    EXPECT_EQ(window->plcgrid->picture(3, 3), 3);
    EXPECT_EQ(window->plcgrid->picture(7, 3), 1);
    EXPECT_TRUE(window->plcgrid->checked(8, 1));
    EXPECT_FALSE(window->plcgrid->checked(8, 3));
    EXPECT_FALSE(window->plcgridGetCellColor(2, 1));                                  // window colour
    EXPECT_EQ(window->plcgridGetCellColor(5, 2)->background, QColor(128, 128, 128));  // absent
    EXPECT_EQ(window->plcgridGetCellColor(1, 3)->background, QColor(255, 255, 0));    // retransmission
    EXPECT_EQ(window->plcgridGetCellColor(1, 4)->background, QColor(255, 0, 0));      // no link
    for (int row = 0; row <= 8; ++row)
        for (int column = 0; column < 10; ++column) {
            const bool present = row == 1 || row == 3 || row == 4 || row == 8;
            EXPECT_EQ(window->plcgridCanEditCell(column, row), present && column >= 8) << column << "," << row;
            EXPECT_EQ(window->plcgridIsFixedCell(column, row), row == 0 || column == 0 || !present) << column << "," << row;
        }
}

TEST_F(ModuleSheets, TheFrameSetsTheTicksOnlyUntilTheUserHasThemOrTheLinkChanges)
{
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    ASSERT_TRUE(window->plcgrid->checked(8, 1));
    window->plcgrid->set_check_box(8, 1, false);   // the user's choice
    window->plcgrid->set_check_box(8, 4, true);
    frame(StatusState::io_nodes);
    EXPECT_FALSE(window->plcgrid->checked(8, 1));
    EXPECT_TRUE(window->plcgrid->checked(8, 4));

    // After "readmodules" the next frame sets them again (the cable link's open and close: on the
    // link, module_sheets_link_test.cpp).
    window->readmodules->click();
    EXPECT_FALSE(io_node_view_loaded);
    frame(StatusState::io_nodes);
    EXPECT_TRUE(window->plcgrid->checked(8, 1));
    EXPECT_FALSE(window->plcgrid->checked(8, 4));
    clear_commands();
}

TEST_F(ModuleSheets, AHubWithoutConnectionShowsMissingAndChangesNothingElse)
{
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    plc_hub(0x01, 1);
    frame(StatusState::io_nodes_offline);
    EXPECT_EQ(gateway(0), "Brak");
    EXPECT_EQ(gateway(1), "1.5");
    EXPECT_EQ(grid(1, 1), "12.3");
    EXPECT_EQ(window->learn_node->text(), "Wyłącz tryb nauki");
    EXPECT_FALSE(io_node_view_loaded);
}

TEST_F(ModuleSheets, LearningOnOnOffChangesTheCaptionTwice)
{
    plc_hub(0x01, 2);
    int changes = 0;
    QString shown = window->learn_node->text();
    StatusFrame on = status_frame_of(StatusState::io_nodes);
    StatusFrame off = on;
    off.bytes[io_node_block.offset + 2] = 0x01;   // tamper open, learning off
    for (const StatusFrame* f : {&on, &on, &off}) {
        status_views().ShowIoNodes(*f);
        if (window->learn_node->text() != shown) ++changes;
        shown = window->learn_node->text();
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(shown, "Włącz tryb nauki");
    EXPECT_EQ(gateway(3), "wyłączony");

    // The learn button asks for the opposite of what the last frame said.
    status_views().ShowIoNodes(on);
    window->learn_node->click();
    const std::vector<QueuedCommand> queued = take_queued_commands();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ((Bytes{queued[0].request[0], queued[0].request[1]}), (Bytes{0xF4, 0x00}));
    EXPECT_EQ(window->learn_node->text(), "Wyłącz tryb nauki");
}

TEST_F(ModuleSheets, AnAbsentNodesCheckBoxCannotBeToggled)
{
    plc_hub(0x01, 2);
    frame(StatusState::io_nodes);
    reveal(window->plcgrid);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const bool before = window->plcgrid->checked(8, row);
        window->plcgrid->setCurrentCell(row, 8);
        QTest::keyClick(window->plcgrid, Qt::Key_Space);
        EXPECT_EQ(window->plcgrid->checked(8, row), row == 1 ? !before : before);
    }
}
