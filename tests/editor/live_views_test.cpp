// The live views on the windows, offscreen and by object name, over the panel's named states:
// the online page (status rows, zones, trouble lists, bar, gauge, memo, service slider), the
// input and output windows with their rows made later, the output buttons, and the module grids.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/pages/zones_page.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "panel/command_table.h"
#include "panel/comm_timings.h"
#include "editor/dialogs/live_inputs_window.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor_fixture.h"
#include "panel/comm_window.h"
#include "views/analog_gauge.h"
#include "views/live_grid.h"
#include "views/round_shape.h"
#include "panel/status_view_rules.h"
#include "views/status_pictures.h"
#include "panel/panel_status.h"
#include "image/section_structures.h"
#include "panel/status_views.h"
#include "support/event_journal.h"
#include "support/fake_panel_link.h"
#include "support/live_view_frames.h"

namespace {

using namespace live_view_frames;

// Converts both sides of a picture comparison to one pixel format, so that QImage equality
// compares pixels and not how each pixmap happens to be stored.
QImage image_of(const QPixmap& picture) { return picture.toImage().convertToFormat(QImage::Format_ARGB32); }

// The picture in a cell as an image; a null image when the cell shows none.
QImage cell_picture(const QTableWidget* grid, int row, int column)
{
    // A cell that was never filled has no item, so this is checked before its icon is read.
    const QTableWidgetItem* item = grid->item(row, column);
    if (!item || item->icon().isNull()) return {};
    // The icon is rendered at 20 by 20; ball() in the link test uses the same size, so both files
    // compare like pictures.
    return image_of(item->icon().pixmap(20, 20));
}

QStringList items_of(const QListWidget* list)
{
    QStringList out;
    // Items are read in list order, so comparisons against a QStringList also check the order the
    // view put them in.
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

QStringList texts_of(std::initializer_list<const char*> keys)
{
    QStringList out;
    // Each key is looked up through text() in the current language, so expectations follow the
    // same table the views use instead of literal strings.
    for (const char* k : keys) out << QString::fromStdString(text(k));
    return out;
}

// Every view here is driven directly through the task's window-thread call, with no link traffic
// or timing, so each test runs synchronously.
struct LiveViews : EditorTestWithData {
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<LiveInputsWindow> inputs;
    std::unique_ptr<LiveOutputsWindow> outputs;
    EventJournal journal;
    std::unique_ptr<FakePanelLink> link;
    std::unique_ptr<Komunikacja> task;

    void SetUp() override
    {
        // Commands, the service poll count and the module table are shared globals; clearing them
        // before the window starts means no test sees a state left by another.
        clear_commands();
        service_poll_count = 0;
        module_table = ModuleTable{};
        window = start_main_window();
        inputs = std::make_unique<LiveInputsWindow>();
        outputs = std::make_unique<LiveOutputsWindow>();
        link = std::make_unique<FakePanelLink>(journal);
        // The task holds a reference to the link and is given the comm window, so it has to be
        // made after both.
        task = std::make_unique<Komunikacja>(*link, comm_window(), CommTimings{});
    }
    void TearDown() override
    {
        // Torn down in reverse order of creation: the task goes before the link it refers to, and
        // the windows go before the globals are reset.
        task.reset();
        link.reset();
        outputs.reset();
        inputs.reset();
        window.reset();
        module_table = ModuleTable{};
        service_poll_count = 0;
        clear_commands();
        // The base TearDown runs last, after every object this fixture made is gone.
        EditorTestWithData::TearDown();
    }

    template <class T>
    T* control(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        // Non-fatal, so a missing name is reported with the name and the test goes on.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableWidget* grid(const char* name) const { return control<QTableWidget>(name); }
    QString cell(const char* name, int row, int column = 1) const { return cell_text(grid(name), row, column); }

    // One frame through the task's window-thread call: the module block adopted when asked,
    // then the views in their order.
    void show_frame(const StatusFrame& frame, bool first = false)
    {
        // The frame is taken as const, so a copy carries the flag; only a call with first set lets
        // the views adopt the module block.
        StatusFrame copy = frame;
        copy.adopt_module_block = first;
        task->show_status_frame(copy);
    }

    // The request the task sends for a queued command, from the command table.
    std::vector<std::uint8_t> request_bytes(std::int32_t code, std::int32_t argument)
    {
        // The request is built into a zeroed 200-byte buffer, and only the returned length is
        // kept; for example, output-on for row 3 gives the two bytes {0x2C, 0x02}.
        std::array<std::uint8_t, 200> message{};
        CommandStep step{*task, *link, code, argument, {}, message};
        // The code indexes the command table directly, so it must be a valid entry of that table.
        const std::size_t length = panel_command_table().entries[static_cast<std::size_t>(code)].build_request(step);
        return {message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length)};
    }

    QStringList column_texts(const char* name, int first_row, int end_row, int column = 1) const
    {
        QStringList out;
        // The range is half-open: first_row is included and end_row is not, so (0, 13) reads rows
        // 0 to 12.
        for (int row = first_row; row < end_row; ++row) out << cell(name, row, column);
        return out;
    }
};

TEST_F(LiveViews, QuietStateOnTheOnlinePage)
{
    show_frame(quiet());
    EXPECT_EQ(column_texts("online_status", 0, 13),
              (QStringList{"Zalogowany", "Plus", "4, -71 dbm", "13.8", "Jest", "Jest", "brak czujnika", "brak czujnika",
                           "brak czujnika", "brak czujnika", "0", "", " 2024-03-05 14:07:09"}));
    // The modem state row carries text only in the quiet state, with no picture beside it.
    EXPECT_TRUE(cell_picture(grid("online_status"), row_modem_state, 1).isNull());
    EXPECT_EQ(cell("online_status", 3, 0), "Nap. DC");
    // Zone rows start at 1; row 0 of this grid is not a zone.
    for (int zone = 1; zone <= 4; ++zone) {
        EXPECT_EQ(cell("strefa_online", zone, 2), "Rozbrojony") << zone;
        EXPECT_EQ(cell_picture(grid("strefa_online"), zone, 3), image_of(kulkionline_picture(ball_green))) << zone;
    }
    for (const char* list : {"awariapcb", "awariemodem", "awarieexp"}) EXPECT_EQ(control<QListWidget>(list)->count(), 0);
    EXPECT_EQ(control<QProgressBar>("netlevel")->value(), 4);
    EXPECT_EQ(control<AnalogGauge>("analoggauge")->value(), 0.0);
    EXPECT_EQ(control<AnalogGauge>("analoggauge")->dial_text(), "mV");
}

TEST_F(LiveViews, TroublesStateFillsTheLists)
{
    show_frame(quiet());
    show_frame(troubles());
    EXPECT_EQ(items_of(control<QListWidget>("awariapcb")), texts_of({"IDS_479", "IDS_195", "IDS_499"}));
    EXPECT_EQ(items_of(control<QListWidget>("awariemodem")), texts_of({"IDS_506"}));
    EXPECT_EQ(cell("online_status", row_supply_ac), "Brak");

    // The same texts again leave the list box alone, so its scroll position and items stay.
    QListWidgetItem* first = control<QListWidget>("awariapcb")->item(0);
    show_frame(troubles());
    EXPECT_EQ(control<QListWidget>("awariapcb")->item(0), first);
    // Going back to quiet empties the list, so the check above is about equal texts, not about
    // lists never being cleared.
    show_frame(quiet());
    EXPECT_EQ(control<QListWidget>("awariapcb")->count(), 0);
}

TEST_F(LiveViews, ZonesAlarmState)
{
    show_frame(zones_alarm());
    EXPECT_EQ(column_texts("strefa_online", 1, 5, 2), (QStringList{"Alarm", "Czuwanie nocne", "???", "Czas na wyjście"}));
    EXPECT_EQ(cell_picture(grid("strefa_online"), 1, 3), image_of(kulkionline_picture(ball_red)));
    EXPECT_EQ(cell_picture(grid("strefa_online"), 2, 3), image_of(kulkionline_picture(ball_green)));
}

TEST_F(LiveViews, ZoneNamesStillReachTheZoneGrid)
{
    ASSERT_NE(page_of<ZonesPage>(*window).strefygrid, nullptr);
    ZoneRecord zone{};
    // The record is value-initialised, so the five copied bytes are followed by zeros; zone index
    // 1 then lands in row 2 of the online zone grid.
    std::memcpy(zone.name, "Garaz", 5);
    page_of<ZonesPage>(*window).zone_to_form(1, zone);
    EXPECT_EQ(cell("strefa_online", 2, 1), "Garaz");
}

TEST_F(LiveViews, SignalBarIsClampedAndGaugeKeepsItsPlaceOnBadValues)
{
    StatusFrame strong = quiet();
    // With 7 shifted in, the bar shows 5, so values above the bar's range are clamped to its top.
    put(strong, 186, {7 << 1});
    // Little-endian 32-bit value: 0x10 + 0x27·256 = 10000.
    put(strong, 108, {0x10, 0x27, 0x00, 0x00});   // 10000
    show_frame(strong);
    EXPECT_EQ(control<QProgressBar>("netlevel")->value(), 5);
    EXPECT_EQ(control<AnalogGauge>("analoggauge")->value(), 10000.0);

    StatusFrame negative = quiet();
    put(negative, 186, {0x0D << 1});
    // 0x0186A0 = 100000, more than the dial shows; the gauge keeps 100000 as its value, but the
    // shown value stays at 10000 from the frame before.
    put(negative, 108, {0xA0, 0x86, 0x01, 0x00});   // 100000, past the dial
    show_frame(negative);
    // A negative reading gives an empty bar, while the status row still prints the signed number.
    EXPECT_EQ(control<QProgressBar>("netlevel")->value(), 0);
    EXPECT_EQ(cell("online_status", row_signal), "-3, -71 dbm");
    EXPECT_EQ(control<AnalogGauge>("analoggauge")->shown_value(), 10000.0);

    // The option is restored right after the frame, before any expectation, so a failed check
    // cannot leave it set for other tests.
    analog_input.options = 0x02;   // scaled value, here not a number
    StatusFrame broken = strong;
    put(broken, 112, {0x00, 0x00, 0xC0, 0x7F});
    show_frame(broken);
    analog_input.options = 0;
    EXPECT_EQ(cell("online_status", row_analog_input), "???");
    EXPECT_EQ(control<AnalogGauge>("analoggauge")->value(), 100000.0);
}

TEST_F(LiveViews, PanelTextsAreShownAsPlainText)
{
    StatusFrame f = quiet();
    // The markup and format characters are copied up to the zero byte and must come out as they
    // are, neither rendered nor expanded.
    put(f, 190, {'<', 'b', '>', 'x', '%', 's', 0x00});
    f.net_monitor_text = " <i>%n</i>";
    show_frame(f);
    EXPECT_EQ(cell("online_status", row_operator), "<b>x%s");
    EXPECT_EQ(control<QPlainTextEdit>("net_monitor")->toPlainText(), " <i>%n</i>");
}

TEST_F(LiveViews, NetMonitorEmptiesPastTwoThousandLines)
{
    auto* memo = control<QPlainTextEdit>("net_monitor");
    StatusFrame f = quiet();
    f.net_monitor_text = " 03/05/24 14:07:09  0, 0260,01 \r\n ";
    show_frame(f);
    EXPECT_TRUE(memo->toPlainText().startsWith(" 03/05/24 14:07:09"));
    QStringList lines;
    for (int i = 0; i < net_monitor_line_limit; ++i) lines << QString::number(i);
    // Fills the memo to exactly the limit, so the next report crosses it.
    memo->setPlainText(lines.join('\n'));
    ASSERT_EQ(memo->blockCount(), net_monitor_line_limit);
    f.net_monitor_text = "one more";
    show_frame(f);
    // Past the limit the memo is emptied instead of appended to, and the new line is not kept
    // either.
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    show_frame(quiet());   // no report: no line
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

TEST_F(LiveViews, ServiceSliderFollowsEverySeventhFrameAndQueuesNothing)
{
    auto* serwis = control<QAbstractButton>("serwis");
    // Frames 1 to 6 leave the switch off; only the seventh frame of a run turns it on.
    for (int frame = 1; frame <= 6; ++frame) {
        show_frame(service());
        EXPECT_FALSE(serwis->isChecked()) << frame;
    }
    show_frame(service());
    EXPECT_TRUE(serwis->isChecked());
    // Showing the switch state from a frame never queues a command, so the view does not echo the
    // panel back to it.
    EXPECT_EQ(command_count(), 0);

    // A user click queues service mode with argument 0 and restarts the frame count, so six more
    // frames pass before the switch follows the panel again.
    serwis->click();   // the user switches it off: queued, and the count starts again
    ASSERT_EQ(command_count(), 1);
    std::int32_t argument = -1;
    EXPECT_EQ(take_command(&argument), cmd_service_mode);
    EXPECT_EQ(argument, 0);
    for (int frame = 1; frame <= 6; ++frame) {
        show_frame(service());
        EXPECT_FALSE(serwis->isChecked()) << frame;
    }
    show_frame(service());
    EXPECT_TRUE(serwis->isChecked());
    EXPECT_EQ(command_count(), 0);
}

TEST_F(LiveViews, InputsMixedPicturesAndLineValues)
{
    inputs->set_input_rows(8);
    show_frame(inputs_mixed());
    const LiveIoGrid* g = inputs->online_wejscia;
    // Expected pictures for inputs 1 to 5 in row order; row 0 of the grid is not an input.
    const int pictures[] = {ball_red, ball_grey, warning_triangle, ball_orange, ball_green};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cell_picture(g, i + 1, 3), image_of(kulkionline_picture(pictures[i]))) << "input " << i + 1;
    // Column 4 holds a line value, a number or a word, next to the picture in column 3.
    EXPECT_EQ(cell_text(g, 1, 4), "4.7");
    EXPECT_EQ(cell_text(g, 2, 4), "zwarcie");
    EXPECT_EQ(cell_text(g, 3, 4), "przerwa");
    EXPECT_EQ(cell_text(g, 1, 0), "1");
    EXPECT_EQ(items_of(control<QListWidget>("awariapcb")).value(0), "Awaria wejścia");
    EXPECT_EQ(column_texts("online_status", row_temperature_1, row_temperature_1 + 3),
              (QStringList{"21.5", "Problem z zasilaniem", "84.9"}));
}

TEST_F(LiveViews, RowsTheGridLacksAreDrawnWhenMade)
{
    inputs->set_input_rows(8);
    StatusFrame all_red = quiet();
    // Six bytes of 0xFF, 48 set bits, matching the 48 rows that later all show red.
    put(all_red, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    show_frame(all_red);
    const LiveIoGrid* g = inputs->online_wejscia;
    // Eight inputs make nine rows, as row 0 is not an input.
    ASSERT_EQ(g->rowCount(), 9);
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(cell_picture(g, row, 3), image_of(kulkionline_picture(ball_red))) << row;

    // The frame is not shown again: rows 9 to 48 are drawn from the last frame as they are made.
    inputs->set_input_rows(48);
    ASSERT_EQ(g->rowCount(), 49);
    for (int row = 9; row <= 48; ++row) EXPECT_EQ(cell_picture(g, row, 3), image_of(kulkionline_picture(ball_red))) << row;
    EXPECT_EQ(cell_text(g, 48, 0), "48");

    // Asking for 60 rows still gives 49, so the count is capped.
    inputs->set_input_rows(60);   // never more rows than inputs
    EXPECT_EQ(g->rowCount(), 49);
}

TEST_F(LiveViews, InputAndOutputNamesWaitForTheirRows)
{
    // Names arrive while the input grid has only its first row, and are applied once rows are
    // made.
    status_views().show_input_names({"Moduł A", "Moduł B", "Moduł C"});
    status_views().show_output_names({"O1", "O2"});
    EXPECT_EQ(inputs->online_wejscia->rowCount(), 1);
    inputs->set_input_rows(2);
    outputs->set_output_rows(2);
    EXPECT_EQ(cell_text(inputs->online_wejscia, 2, 1), "Moduł B");
    // Row 3 lies past a grid of two input rows, so the third name has no cell to show in.
    EXPECT_EQ(cell_text(inputs->online_wejscia, 3, 1), "");
    EXPECT_EQ(cell_text(outputs->online_wyjscia, 1, 1), "O1");
}

TEST_F(LiveViews, OutputButtonsQueueTheirCommand)
{
    outputs->set_output_rows(32);
    const LiveIoGrid* g = outputs->online_wyjscia;
    ASSERT_EQ(g->rowCount(), 33);
    auto* on = qobject_cast<QPushButton*>(g->cellWidget(3, LiveOutputsWindow::on_column));
    auto* off = qobject_cast<QPushButton*>(g->cellWidget(3, LiveOutputsWindow::off_column));
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->text(), "Włącz");
    EXPECT_EQ(off->text(), "Wyłącz");
    // The button fills a cell of fixed size, 65 by 20.
    EXPECT_EQ(on->size(), QSize(65, 20));

    struct Case { const char* name; QPushButton* button; std::vector<std::uint8_t> request; };
    const Case cases[] = {
        {"Włącz in the row of output 3", on, {0x2C, 0x02}},
        {"Wyłącz in the row of output 3", off, {0x2D, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A status command is queued first; the count of one after the click shows that the click
        // clears the queue before queueing its own command.
        queue_command(cmd_status, 0);   // cleared first
        c.button->click();
        ASSERT_EQ(command_count(), 1);
        std::int32_t argument = -1;
        const std::int32_t code = take_command(&argument);
        // Row 3 gives argument 2, which becomes the second byte of the request; the two buttons
        // differ only in the first byte.
        EXPECT_EQ(request_bytes(code, argument), c.request);
    }

    show_frame(quiet());
    EXPECT_EQ(cell_picture(g, 3, 3), image_of(kulkionline_picture(ball_green)));
    show_frame(outputs_on());
    // Rows 1, 3 and 32 turn red while row 2 stays green, so each output's state reaches only its
    // own row.
    for (int row : {1, 3, 32}) EXPECT_EQ(cell_picture(g, row, 3), image_of(kulkionline_picture(ball_red))) << row;
    EXPECT_EQ(cell_picture(g, 2, 3), image_of(kulkionline_picture(ball_green)));
}

TEST_F(LiveViews, OutputButtonEventsOutsideTheGridQueueNothing)
{
    outputs->set_output_rows(4);
    // Pairs of column and row: the first row, the row past the last output, a negative row,
    // columns without a button, and column 0; none queues anything.
    const std::pair<int, int> events[] = {{4, 0}, {4, 5}, {5, -1}, {3, 2}, {6, 2}, {0, 1}};
    for (const auto& [column, row] : events) {
        outputs->online_wyjsciaButtonClick(column, row);
        EXPECT_EQ(command_count(), 0) << column << "," << row;
    }
    // Column 5 is the off button's column; row 4 gives argument 3, as each row is one more than
    // the argument it sends.
    outputs->online_wyjsciaButtonClick(5, 4);
    std::int32_t argument = -1;
    EXPECT_EQ(take_command(&argument), cmd_output_off);
    EXPECT_EQ(argument, 3);
}

TEST_F(LiveViews, WindowsAreHiddenAndFollowTheLanguage)
{
    EXPECT_FALSE(inputs->isVisible());
    EXPECT_EQ(inputs->windowTitle(), "Podgląd stanu wejść");
    EXPECT_EQ(outputs->windowTitle(), "Podgląd stanu wyjść");
    EXPECT_EQ(cell_text(outputs->online_wyjscia, 0, 1), "Moduł");
    // One output row is made so that a button exists whose label the language switch must also
    // change.
    outputs->set_output_rows(1);   // a row with its switch buttons
    window->choose_english();
    EXPECT_EQ(inputs->windowTitle(), "Input status view");
    EXPECT_EQ(outputs->windowTitle(), "Output status view");
    EXPECT_EQ(cell_text(inputs->online_wejscia, 0, 4), "R[kohm]");
    EXPECT_EQ(cell_text(outputs->online_wyjscia, 0, 1), "Module");
    const auto* on = qobject_cast<QPushButton*>(outputs->online_wyjscia->cellWidget(1, LiveOutputsWindow::on_column));
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->text(), "On");
}

TEST_F(LiveViews, ModulesOnline)
{
    // Shown as a first frame, so the module block is adopted before the views run; without it the
    // module grids would not change.
    show_frame(modules_online(), true);
    EXPECT_EQ(column_texts("lcdonline", 0, 7), (QStringList{"Jest", "2.3", "4.7", "przerwa", "13.7", "Zamkniety", "-2"}));
    EXPECT_EQ(column_texts("tovra", 0, 8),
              (QStringList{"Jest", "13.7", "1.23", "13.1", "0.4", "7.2", "31", "AKU błąd ładowania:3"}));
    EXPECT_EQ(column_texts("mms_status", 1, 5, 1), (QStringList{"Jest", "Jest", "Brak", "Brak"}));
    EXPECT_EQ(column_texts("mms_status", 1, 5, 2), (QStringList{"Brak", "Brak", "Jest", "Brak"}));
    EXPECT_EQ(cell("mms_status", 0, 1), "Wizja");
    EXPECT_EQ(cell("kv4stat", 0), "Jest");
    EXPECT_EQ(cell("kv4stat", 3), "Ok");
    EXPECT_EQ(column_texts("kv4stat", 4, 10), (QStringList{"5", "niska", "on", "off", "on", "off"}));
    EXPECT_EQ(cell("expi1online", 3), "Otwarty");
    EXPECT_EQ(cell("expi1online", 4), "Awaria AUX Awaria pullup");
    EXPECT_EQ(cell("expo1online", 3), "Zamknięty");
    EXPECT_EQ(cell("expo1online", 4), "Awaria AUX ");
    // The same frame also sets the status line and gives exactly one info beep through the
    // reporter.
    EXPECT_EQ(reporter.last_status(), "Pilot został skasowany");
    EXPECT_EQ(reporter.info_beeps(), 1);

    const std::array<QColor, 4> colours = {Qt::red, Qt::blue, Qt::blue, Qt::blue};
    const char* const shapes[] = {"guzika", "guzikb", "guzikc", "guzikd"};
    for (std::size_t b = 0; b < 4; ++b) {
        auto* shape = control<RoundShape>(shapes[b]);
        // Each shape is grabbed and its centre pixel read; only the first shape is red in this
        // state.
        const QImage picture = shape->grab().toImage();
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), colours[b]) << shapes[b];
    }
}

TEST_F(LiveViews, ModulesTroubled)
{
    show_frame(modules_troubled(), true);
    EXPECT_EQ(items_of(control<QListWidget>("awarieexp")),
              (QStringList{"Panel dotykowy QMV:1 brak połączenia", "Tovra-xx wejście tamper otwarte",
                           "Rovan-Bx-W:1 brak połączenia", "Brak łączności z urządzeniem Zantobox"}));
    // A missing keypad leaves every row after the presence row blank instead of keeping old
    // values.
    EXPECT_EQ(column_texts("lcdonline", 0, 7), (QStringList{"Brak", "", "", "", "", "", ""}));
    EXPECT_EQ(column_texts("expo1online", 0, 4), (QStringList{"Brak", "", "", ""}));
}

TEST_F(LiveViews, OnlyAFirstFrameChangesTheModuleStates)
{
    show_frame(modules_online(), true);
    // Not a first frame: the views run, but the module states stay as the first frame set them.
    show_frame(modules_troubled());   // its keypad slot is installed, so the keypad view runs
    EXPECT_EQ(cell("lcdonline", 0), "Jest");
    EXPECT_EQ(module_table.entries[1].state, module_state_connected);
    // A new first frame does replace them, and the keypad row switches.
    show_frame(modules_troubled(), true);
    EXPECT_EQ(cell("lcdonline", 0), "Brak");
}

TEST_F(LiveViews, ModuleVersionsShowOneDecimal)
{
    ModuleTable stored{};
    stored.entries[slot_radio_receiver].state = module_state_connected;
    stored.entries[slot_radio_receiver].software_version = 25;
    stored.entries[slot_radio_receiver].hardware_version = 123;
    stored.entries[slot_camera].state = module_state_connected;
    stored.entries[slot_camera].software_version = -5;
    // Versions are stored as tenths and shown with one decimal: 25 gives 2.5, 123 gives 12.3, and
    // -5 gives -0.5.
    status_views().ShowModuleVersions(stored);
    EXPECT_EQ(cell("kv4stat", 1), "2.5");
    EXPECT_EQ(cell("kv4stat", 2), "12.3");
    EXPECT_EQ(cell("peloqstat", 1), "-0.5");
}

TEST_F(LiveViews, ModuleGridsWaitHiddenForTheirSheets)
{
    for (const char* name : {"lcdonline", "tovra", "peloqstat", "mms_status", "kv4stat", "expi1online", "expi2online",
                             "expo1online", "expo2online"}) {
        QTableWidget* g = grid(name);
        ASSERT_NE(g, nullptr) << name;
        // Checked against the main window, so the grids count as hidden while their sheets are not
        // shown, whatever the state of the top-level window.
        EXPECT_FALSE(g->isVisibleTo(window.get())) << name;
    }
    EXPECT_EQ(cell("kv4stat", 4, 0), "Nr.pilota");
    // The same row holds a label in one grid and nothing in another, so row labels differ per
    // module grid.
    EXPECT_EQ(cell("expo1online", 4, 0), "");
    EXPECT_EQ(cell("expi1online", 4, 0), "Awarie");
}

} // namespace
