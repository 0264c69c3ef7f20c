// cable_link.cpp - the main window's side of the panel link: the thin handlers that hand over to
// the link's engine code, and the shell's controls that the link drives (LinkControls as
// CommWindow). Window thread only.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "platform/clock.h"
#include "panel/com_ports.h"
#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "editor/shell/link_controls.h"
#include "editor/shell/main_window.h"
#include "link/link_state.h"
#include "link/link_kind.h"
#include "logic/interpreter_task.h"
#include "platform/qt/qt_platform.h"
#include "editor/shell/web_update_window.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "remote/remote_session.h"

namespace {

// The pictures of the toolbar's link buttons, by their number in the button images.
constexpr int image_cable_closed = 2;
constexpr int image_remote_idle = remote_image_idle;
constexpr int image_cable_open = 7;
constexpr int image_remote_busy = remote_image_busy;

QStyle::StandardPixmap picture_of(int image)
{
    switch (image) {
    case image_cable_open: return QStyle::SP_BrowserStop;
    case image_remote_idle: return QStyle::SP_DriveNetIcon;
    case image_remote_busy: return QStyle::SP_MediaStop;
    default: return QStyle::SP_ComputerIcon;
    }
}

// The number stays readable as the property "image", so tests and later code can ask for it.
void set_button_image(QToolButton* button, int image)
{
    button->setProperty("image", image);
    button->setIcon(button->style()->standardIcon(picture_of(image)));
}

QString progress_style(ProgressColour colour)
{
    const char* fill = colour == ProgressColour::read_green ? "#2ca02c" : "#d62728";
    return QStringLiteral("QProgressBar::chunk { background-color: %1; }").arg(QLatin1String(fill));
}

} // namespace

void MainWindow::opencomm(bool close_port) { open_or_close_cable_link(close_port); }

void MainWindow::RunCommTask() { start_remote_comm_task(); }

void MainWindow::StopCommTask() { end_remote_comm_task(); }

void MainWindow::refresh_port_names() { list_com_ports(true); }

void MainWindow::stop_all_workers()
{
    if (web_update_window) web_update_window->stop();   // a transfer ends; its staging folder goes
    // The remote-link thread first, so it starts no link after this.
    stop_remote_session_for_exit();
    if (comm_task) stop_comm_task(true);
    stop_simulator_for_program_end();
    // After the task: the server's threads end (a linked peer's disconnect event finds the task
    // gone) and are joined, then the client's connection closes.
    stop_bridge_server_for_exit();
    if (bridge_client) bridge_client_disconnect(*bridge_client);
    set_link_kind(LinkKind::cable);   // no link is left
    link_state().bridge_client_connection.clear();
    link_state().bridge_server_connection.clear();
}

bool MainWindow::comm_task_is_running() const { return comm_task_running; }

bool MainWindow::link_is_remote() const { return remote_mode; }

int MainWindow::transfer_progress_now() const { return link_state().transfer_progress.load(); }

// A close while the task runs restarts the panel (the queue is kept) and gives it time.
void MainWindow::close_link_for_exit()
{
    if (!comm_task_running) return;
    set_status(text("IDS_608"));
    queue_command(cmd_restart_panel, 0);
    wait_with_messages(static_cast<std::uint32_t>(comm_timings().exit_restart_wait.count()));
    current_clock().sleep(comm_timings().exit_pause);
}

LinkControls::LinkControls(MainWindow& window, EventsPage& events, OnlinePage& online, ModulesPage& modules)
    : window_(window), events_(events), online_(online), modules_(modules)
{
}

std::string LinkControls::port_name() const { return window_.port_combo->currentText().toStdString(); }

void LinkControls::set_port_names(const std::vector<std::string>& names)
{
    const QSignalBlocker quiet(window_.port_combo);
    const QString typed = window_.port_combo->currentText();
    window_.port_combo->clear();
    for (const std::string& name : names) window_.port_combo->addItem(qstr(name));
    window_.port_combo->setCurrentText(typed);
}

void LinkControls::set_port_text(const std::string& name)
{
    const QSignalBlocker quiet(window_.port_combo);
    window_.port_combo->setCurrentText(qstr(name));
}

void LinkControls::show_cable_link_open()
{
    window_.port_combo->setEnabled(false);
    set_button_image(window_.cable_link_button, image_cable_open);
    window_.read_panel_action->setEnabled(true);
    window_.write_panel_action->setEnabled(true);
    window_.remote_link_button->setEnabled(false);
}

void LinkControls::show_cable_link_closed()
{
    set_button_image(window_.cable_link_button, image_cable_closed);
    window_.write_panel_button->setEnabled(false);
    window_.read_panel_button->setEnabled(false);
    window_.cable_lamp_green->hide();
    window_.cable_lamp_blue->hide();
    window_.read_panel_action->setEnabled(false);
    window_.write_panel_action->setEnabled(false);
    window_.port_combo->setEnabled(true);
    window_.remote_link_button->setEnabled(true);
}

void LinkControls::set_cable_menu_caption(const std::string& caption) { window_.cable_link_action->setText(qstr(caption)); }

void LinkControls::show_link_identified()
{
    window_.blink_timer->start();
    window_.write_panel_button->setEnabled(true);
    window_.read_panel_button->setEnabled(true);
}

void LinkControls::show_link_lost()
{
    window_.blink_timer->stop();
    window_.write_panel_button->setEnabled(false);
    window_.read_panel_button->setEnabled(false);
    window_.remote_lamp_waves->hide();
    window_.remote_lamp_still->hide();
    window_.progress_bar->hide();
}

void LinkControls::show_remote_link_stopped()
{
    window_.write_panel_button->setEnabled(false);
    window_.read_panel_button->setEnabled(false);
    window_.remote_lamp_waves->hide();
    window_.remote_lamp_still->hide();
}

void LinkControls::show_remote_gave_up() { set_button_image(window_.remote_link_button, image_remote_idle); }

void LinkControls::set_remote_button_image(int image) { set_button_image(window_.remote_link_button, image); }

void LinkControls::stop_link_indicator() { window_.blink_timer->stop(); }

void LinkControls::show_progress(ProgressColour colour)
{
    window_.progress_bar->setStyleSheet(progress_style(colour));
    window_.progress_bar->setValue(0);
    window_.progress_bar->show();
    window_.progress_timer->start();
}

void LinkControls::hide_progress()
{
    window_.progress_timer->stop();
    window_.progress_bar->hide();
}

void LinkControls::show_task_status(const std::string& text, std::chrono::milliseconds clear_after)
{
    set_status(text);
    window_.status_clear_timer->start(static_cast<int>(clear_after.count()));
}
