// The main window's cable button and close against the panel emulator on a pseudo-terminal,
// in real time on the Qt window thread.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/comm_timings.h"
#include "panel/panel_status.h"
#include "editor_fixture.h"
#include "platform/qt/qt_platform.h"
#include "support/fd_transport.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"

namespace {

using namespace std::chrono_literals;

// Drives the main window's cable link against a PanelEmulator that sits on the master side of a
// pseudo-terminal, while the window opens the slave path as its port. open_link puts the slave
// path in the port combo, clicks the cable button and waits for the emulator to see a status poll,
// so later checks meet an open link. Each test then ends the link one way: a second button click,
// closing the window, the close action or the updater hand-over. Each way is judged by the
// widgets, the emulator's command counts and the shared globals comm_port, comm_task and
// comm_task_running.
struct MainWindowCableTest : EditorTestWithData {
    // Opens the cable link on the pseudo-terminal and waits for the first status poll.
    std::unique_ptr<PanelEmulator> open_link(MainWindow& window)
    {
        window.port_combo->setCurrentText(qstr(pty.slave_path()));
        window.cable_link_button->click();
        // The emulator wraps the pty master in a shared FdTransport with default settings; it is
        // built after the click, so it is the wait below that shows the link came up.
        auto panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
        // qWaitFor keeps the Qt event loop turning while it waits, up to 20 s. Because this is
        // EXPECT rather than ASSERT, a timeout is reported but the emulator is still returned and
        // the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) >= 1; }, 20000));
        return panel;
    }

    ShortLinkPauses pauses;
    WindowsWithRecordedBoxes windows_reporter{reporter};
    // The slave path goes to the port combo and the master fd goes to the emulator.
    PseudoTerminal pty;
};

TEST_F(MainWindowCableTest, CableButtonShowsThePanelAndRestoresTheControlsAtTheClose)
{
    auto window = start_main_window();
    auto panel = open_link(*window);

    EXPECT_EQ(window->board_identity_edit->text(), "0102030405060708");
    EXPECT_EQ(window->software_version_label->text(), "Program: 2.3");
    EXPECT_EQ(window->hardware_version_label->text(), "Sprzęt : 1.0");
    // The image index is compared as a raw number; the hand-over test expects the same 7 while the
    // link stays open, and 2 once it is closed.
    EXPECT_EQ(window->cable_link_button->property("image").toInt(), 7);
    EXPECT_FALSE(window->port_combo->isEnabled());
    EXPECT_FALSE(window->remote_link_button->isEnabled());
    EXPECT_TRUE(window->read_panel_button->isEnabled());
    EXPECT_TRUE(window->read_panel_action->isEnabled());

    // No wait follows this second click, so the close has already run, including the single
    // restart command sent to the panel, when click() returns.
    window->cable_link_button->click();

    EXPECT_EQ(panel->count_of(cmd_restart_panel), 1u);
    EXPECT_EQ(window->cable_link_button->property("image").toInt(), 2);
    EXPECT_TRUE(window->port_combo->isEnabled());
    EXPECT_TRUE(window->remote_link_button->isEnabled());
    EXPECT_FALSE(window->read_panel_button->isEnabled());
    EXPECT_FALSE(window->cable_lamp_green->isVisible());
    EXPECT_FALSE(window->cable_lamp_blue->isVisible());
    EXPECT_EQ(window->cable_link_action->text(), "Otwarcie portu COM");
    EXPECT_EQ(window->status_panel->text(), "Połączenie zamknięte");
    EXPECT_EQ(comm_port, nullptr);
}

TEST_F(MainWindowCableTest, ClosingTheMainWindowRestartsThePanelOnceAndJoinsTheTask)
{
    auto window = start_main_window();
    auto panel = open_link(*window);
    // Sets the reporter's next answer to yes, so a question raised during the close lets it go
    // ahead.
    reporter.answer_next(true);

    window->close();

    EXPECT_EQ(panel->count_of(cmd_restart_panel), 1u);
    EXPECT_EQ(comm_task, nullptr);   // joined and released before the close returned
    EXPECT_FALSE(comm_task_running);
    EXPECT_EQ(comm_port, nullptr);
}

TEST_F(MainWindowCableTest, OpeningAndClosingTheCableLinkLoadTheIoNodeViewAgain)
{
    auto window = start_main_window();
    // The flag is forced true before each step, and finding it false afterwards is what the test
    // takes as the view being loaded again.
    io_node_view_loaded = true;
    auto panel = open_link(*window);
    EXPECT_FALSE(io_node_view_loaded) << "after the open";
    io_node_view_loaded = true;
    // The close goes through the action looked up by its object name rather than through the
    // button, so this second route is covered too.
    window->findChild<QAction*>("OtwarcieportuCOM1")->trigger();
    EXPECT_FALSE(comm_task_running);
    EXPECT_FALSE(io_node_view_loaded) << "after the close";
}

TEST_F(MainWindowCableTest, HandOverWithoutAnUpdaterLeavesTheLinkAsItWas)
{
    auto window = start_main_window();
    auto panel = open_link(*window);
    // Mode 0644 leaves the script without an execute bit, so the hand-over has to refuse it and
    // keep the link.
    const auto not_runnable = folder.write("LumexaUpdate", "#!/bin/sh\nexit 0\n");   // no execute bit
    ::chmod(not_runnable.c_str(), 0644);
    ProgramEnds ended(*window);

    window->findChild<QAction*>("flasher")->trigger();

    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(window->status_panel->text(), "Nie znaleziono programu LumexaUpdate");
    EXPECT_TRUE(comm_task_running);
    EXPECT_NE(comm_port, nullptr);
    EXPECT_EQ(panel->count_of(cmd_restart_panel), 0u);
    EXPECT_EQ(window->cable_link_button->property("image").toInt(), 7);
    EXPECT_FALSE(window->port_combo->isEnabled());
    const std::size_t polls = panel->count_of(cmd_status);
    // A status poll arriving after the refusal shows the task is still running. The click that
    // follows closes the link, so the test ends with the link closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) > polls; }, 20000)) << "still polled";
    window->cable_link_button->click();
}

TEST_F(MainWindowCableTest, HandOverStopsTheLinkAndEndsTheProgramWithoutTheCloseQuestion)
{
    auto window = start_main_window();
    auto panel = open_link(*window);
    const auto updater = folder.write("LumexaUpdate", "#!/bin/sh\nexit 0\n");
    ::chmod(updater.c_str(), 0755);
    // The pause before the updater is cut to 10 ms through the mutable timings, which keeps this
    // real-time test short.
    comm_timings().updater_pause = 10ms;
    ProgramEnds ended(*window);

    window->findChild<QAction*>("flasher")->trigger();

    EXPECT_EQ(ended.count(), 1);
    // An empty question list shows the program ended without the close question that the plain
    // close test has to answer.
    EXPECT_TRUE(reporter.questions().empty());
    EXPECT_FALSE(comm_task_running);
    EXPECT_EQ(comm_task, nullptr);
    EXPECT_EQ(comm_port, nullptr);
    EXPECT_EQ(window->cable_link_button->property("image").toInt(), 2) << "the controls say closed";
    EXPECT_TRUE(window->port_combo->isEnabled());
}

} // namespace
