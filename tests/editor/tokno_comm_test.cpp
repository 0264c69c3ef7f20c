// The main window's cable button and close against the panel emulator on a pseudo-terminal,
// in real time on the Qt window thread.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "editor_fixture.h"
#include "platform/qt/qt_platform.h"
#include "support/fd_transport.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"

namespace {

using namespace std::chrono_literals;

// Members are built in declaration order, so the shortened pauses and the box-recording windows
// are in place before the pseudo-terminal opens, and each test gets its own pseudo-terminal.
struct ToknoCommTest : EditorTestWithData {
    // Opens the cable link on the pseudo-terminal and waits for the first status poll.
    std::unique_ptr<PanelEmulator> open_link(Tokno& window)
    {
        // The combo box gets the slave side's path before the click, so the click opens that
        // device while the emulator speaks on the master side.
        window.Porty->setCurrentText(qstr(pty.slave_path()));
        window.open_comm->click();
        // The emulator is made only after the click and answers with the default EmulatorSettings,
        // which is where the board number and versions checked below come from.
        auto panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
        // EXPECT rather than ASSERT: on a time-out the emulator is still returned, so the later
        // checks report what the window shows instead of the test stopping here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) >= 1; }, 20000));
        return panel;
    }

    ShortLinkPauses pauses;
    WindowsWithRecordedBoxes windows_reporter{reporter};
    PseudoTerminal pty;
};

TEST_F(ToknoCommTest, CableButtonShowsThePanelAndRestoresTheControlsAtTheClose)
{
    auto window = start_main_window();
    auto panel = open_link(*window);

    EXPECT_EQ(window->boardID->text(), "0102030405060708");
    EXPECT_EQ(window->sv_text->text(), "Program: 2.3");
    EXPECT_EQ(window->hv_text->text(), "Sprzęt : 1.0");
    EXPECT_EQ(window->open_comm->property("image").toInt(), 7);
    EXPECT_FALSE(window->Porty->isEnabled());
    EXPECT_FALSE(window->remoteconnect->isEnabled());
    EXPECT_TRUE(window->module_read->isEnabled());
    EXPECT_TRUE(window->Odczytmenu->isEnabled());

    // A second click on the same button closes the link; the checks below run as soon as the click
    // returns, so the restart command must already have reached the emulator by then.
    window->open_comm->click();

    EXPECT_EQ(panel->count_of(cmd_restart_panel), 1u);
    EXPECT_EQ(window->open_comm->property("image").toInt(), 2);
    EXPECT_TRUE(window->Porty->isEnabled());
    EXPECT_TRUE(window->remoteconnect->isEnabled());
    EXPECT_FALSE(window->module_read->isEnabled());
    EXPECT_FALSE(window->kulka->isVisible());
    EXPECT_FALSE(window->blue_ball->isVisible());
    EXPECT_EQ(window->OtwarcieportuCOM1->text(), "Otwarcie portu COM");
    EXPECT_EQ(window->status_panel->text(), "Połączenie zamknięte");
    EXPECT_EQ(comm_port, nullptr);
}

TEST_F(ToknoCommTest, ClosingTheMainWindowRestartsThePanelOnceAndJoinsTheTask)
{
    auto window = start_main_window();
    auto panel = open_link(*window);
    // Queues a yes for the question the close asks, so the window really closes.
    reporter.answer_next(true);

    window->close();

    // Exactly one restart is sent, even though the close goes through the window's whole shutdown.
    EXPECT_EQ(panel->count_of(cmd_restart_panel), 1u);
    EXPECT_EQ(comm_task, nullptr);   // joined and released before the close returned
    EXPECT_FALSE(comm_task_running);
    EXPECT_EQ(comm_port, nullptr);
}

} // namespace
