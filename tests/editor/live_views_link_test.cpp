// The live views against the panel emulator on a pseudo-terminal, in real time on the Qt window
// thread: after the identification the online page shows the state the emulator holds, follows
// a switch of that state within a poll, and an output button reaches the panel.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>

#include "panel/comm_task.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor/pages/online_page.h"
#include "editor/pages/outputs_page.h"
#include "editor_fixture.h"
#include "editor/sheets/keypad_sheet.h"
#include "panel/status_view_rules.h"
#include "views/live_grid.h"
#include "views/status_pictures.h"
#include "platform/qt/qt_platform.h"
#include "support/fd_transport.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"
#include "support/status_states.h"

namespace {

using namespace std::chrono_literals;

constexpr int wait_ms = 20000;   // an upper bound only; each wait ends as soon as the page shows it

QImage picture_in(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    if (!item || item->icon().isNull()) return {};
    return item->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage ball(int picture) { return kulkionline_picture(picture).toImage().convertToFormat(QImage::Format_ARGB32); }

struct LiveViewsOnTheLink : EditorTestWithData {
    // Opens the cable link with the emulator in `state` and waits for the first status poll.
    void open_link(StatusState state)
    {
        window->port_combo->setCurrentText(qstr(pty.slave_path()));
        window->cable_link_button->click();
        panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
        panel->set_status_reply(status_reply(state));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) >= 1; }, wait_ms));
    }
    void close_link() { window->cable_link_button->click(); }

    OnlinePage& online() const { return page_of<OnlinePage>(*window); }
    QString status_row(int row) const { return cell_text(online().status_grid, row, 1); }
    static bool shows(const std::function<bool()>& done) { return QTest::qWaitFor(done, wait_ms); }

    ShortLinkPauses pauses;
    WindowsWithRecordedBoxes windows_reporter{reporter};
    PseudoTerminal pty;
    std::unique_ptr<MainWindow> window = start_main_window();
    std::unique_ptr<LiveOutputsWindow> outputs = std::make_unique<LiveOutputsWindow>();
    std::unique_ptr<PanelEmulator> panel;
};

TEST_F(LiveViewsOnTheLink, PageFollowsThePanelWithinAPoll)
{
    open_link(StatusState::quiet);
    ASSERT_TRUE(shows([&] { return status_row(row_modem_status) == "Zalogowany"; }));
    EXPECT_EQ(status_row(row_operator), "Plus");
    EXPECT_EQ(status_row(row_signal), "4, -71 dbm");
    EXPECT_EQ(status_row(row_clock), " 2024-03-05 14:07:09");
    EXPECT_EQ(cell_text(online().zone_view, 1, 2), "Rozbrojony");
    EXPECT_EQ(online().panel_troubles->count(), 0);

    panel->set_status_reply(status_reply(StatusState::troubles));
    EXPECT_TRUE(shows([&] { return online().panel_troubles->count() == 3; }));
    EXPECT_EQ(online().modem_troubles->count(), 1);
    EXPECT_EQ(status_row(row_supply_ac), "Brak");

    panel->set_status_reply(status_reply(StatusState::zones_alarm));
    EXPECT_TRUE(shows([&] { return cell_text(online().zone_view, 1, 2) == "Alarm"; }));
    EXPECT_EQ(cell_text(online().zone_view, 3, 2), "???");
    EXPECT_EQ(online().panel_troubles->count(), 0);

    panel->set_status_reply(status_reply(StatusState::net_monitor));
    EXPECT_TRUE(shows([&] { return online().net_monitor->toPlainText().contains(QStringLiteral("0260,01")); }));
    close_link();
}

TEST_F(LiveViewsOnTheLink, OutputButtonReachesThePanelAndTheNextFrameDrawsIt)
{
    page_of<OutputsPage>(*window).live_view_button->click();   // "Podgląd stanu wyjść" sizes the view and puts its buttons
    open_link(StatusState::quiet);
    LiveIoGrid* grid = outputs->online_wyjscia;
    ASSERT_EQ(grid->rowCount(), 33);
    ASSERT_TRUE(shows([&] { return picture_in(grid, 3, 3) == ball(ball_green); }));

    qobject_cast<QPushButton*>(grid->cellWidget(3, LiveOutputsWindow::on_column))->click();
    ASSERT_TRUE(shows([&] { return panel->count_of(cmd_output_on) == 1; }));
    std::vector<std::uint8_t> sent;
    for (const PanelEmulator::Request& r : panel->requests())
        if (!r.payload.empty() && r.payload[0] == cmd_output_on) sent = r.payload;
    EXPECT_EQ(sent, (std::vector<std::uint8_t>{0x2C, 0x02}));   // "Włącz" in the row of output 3

    panel->set_status_reply(status_reply(StatusState::outputs_on));
    EXPECT_TRUE(shows([&] { return picture_in(grid, 3, 3) == ball(ball_red); }));
    EXPECT_EQ(picture_in(grid, 32, 3), ball(ball_red));
    EXPECT_EQ(picture_in(grid, 2, 3), ball(ball_green));
    close_link();
}

TEST_F(LiveViewsOnTheLink, ModuleStatesComeWithTheFirstFrameOnly)
{
    open_link(StatusState::modules_online);
    ASSERT_TRUE(shows([&] { return cell_text(page_of<KeypadSheet>(*window).status_grid, 0, 1) == "Jest"; }));
    EXPECT_EQ(cell_text(window->findChild<QTableWidget*>(QStringLiteral("tovra")), 7, 1), "AKU błąd ładowania:3");
    EXPECT_EQ(cell_text(window->findChild<QTableWidget*>(QStringLiteral("expi1online")), 4, 1), "Awaria AUX Awaria pullup");

    // Later frames choose the views but leave the module states of the first frame.
    panel->set_status_reply(status_reply(StatusState::modules_troubled));
    const std::size_t polls = panel->count_of(cmd_status);
    ASSERT_TRUE(shows([&] { return panel->count_of(cmd_status) >= polls + 2; }));
    EXPECT_EQ(cell_text(page_of<KeypadSheet>(*window).status_grid, 0, 1), "Jest");
    EXPECT_EQ(module_table.entries[1].state, 2);
    close_link();
}

} // namespace
