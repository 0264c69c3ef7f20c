// window_link_fixture.h - the main window against the panel emulator on a pseudo-terminal, in real
// time on the Qt window thread: the cable link opened with the emulator in a named state, waits
// that end as soon as the window shows what is asked, and the status line. Every configuration
// global at program start; short pauses for the link's close.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "editor_fixture.h"
#include "panel/panel_commands.h"
#include "platform/qt/qt_platform.h"
#include "support/configuration_state.h"
#include "support/fd_transport.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"
#include "support/status_states.h"

struct WindowOnTheLink : EditorTestWithData {
    static constexpr int wait_ms = 20000;   // an upper bound only; each wait ends as soon as the window shows it

    ~WindowOnTheLink() override { window.reset(); }

    // Opens the cable link with the emulator in `state` and waits for its first status poll. A new
    // emulator on each open: the one before may have ended with the line the close dropped.
    void open_link(StatusState state)
    {
        panel.reset();
        window->port_combo->setCurrentText(qstr(pty.slave_path()));
        window->cable_link_button->click();
        panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
        panel->set_status_reply(status_reply(state));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) >= 1; }, wait_ms));
    }
    void close_link() { window->cable_link_button->click(); }
    static bool shows(const std::function<bool()>& done) { return QTest::qWaitFor(done, wait_ms); }
    QString status_line() const { return window->status_panel->text(); }

    ConfigurationState state;
    ShortLinkPauses pauses;
    WindowsWithRecordedBoxes windows_reporter{reporter};
    PseudoTerminal pty;
    std::unique_ptr<MainWindow> window = start_main_window();
    std::unique_ptr<PanelEmulator> panel;
};
