// remote_link.cpp - the main window's side of the remote links: the button remoteconnect, thin
// over the engine's routines (the keys and the listen port come from the comm page); the bridge
// objects made at start-up and ended with the workers; and the shell's controls the remote links
// drive (LinkControls as RemoteWindow). Window thread only; the bridge server's events run on its
// connection threads and hand every window change to the window thread.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "editor/shell/link_controls.h"
#include "editor/shell/main_window.h"
#include "editor/pages/comm_page.h"
#include "image/section_structures.h"
#include "link/link_state.h"
#include "platform/code_page.h"
#include "platform/program_settings.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "remote/remote_session.h"

namespace {
constexpr int board_identity_characters = 16;
}

void MainWindow::remoteconnectClick()
{
    RemoteClick click;
    click.chosen_mode = connection_mode->currentIndex();
    click.board_identity = link_controls_->board_identity();
    click.service_code = comm_page_->service_code();
    click.tcp_key = comm_page_->tcp_key();
    click.tcp_port = comm_page_->listen_port();
    remote_connect_click(click);
}

// Start-up step 10: the client, and the server, which does not listen yet.
void MainWindow::create_bridge_objects()
{
    reset_remote_session();
    const RemoteSettings settings = read_remote_settings(program_settings());
    comm_page_->show_default_listen_port(settings.panel_default_port);
    bridge_client = std::make_unique<TCPBridgeClient>(settings, remote_timings());
    BridgeServerEvents events;
    events.on_connect = bridge_server_connect_event;
    events.on_execute = bridge_server_execute_event;
    events.on_disconnect = bridge_server_disconnect_event;
    bridge_server = std::make_unique<TCPBridgeServer>(settings, remote_timings(), std::move(events));
}

void LinkControls::set_cable_button_enabled(bool enabled) { window_.cable_link_button->setEnabled(enabled); }

bool LinkControls::cable_button_enabled() const { return window_.cable_link_button->isEnabled(); }

void LinkControls::set_mode_choice_enabled(bool enabled) { window_.connection_mode->setEnabled(enabled); }

void LinkControls::show_status_line(const std::string& text) { window_.show_status_text(qstr(text)); }

void LinkControls::hide_remote_indicators()
{
    window_.remote_lamp_waves->hide();
    window_.remote_lamp_still->hide();
}

void LinkControls::start_remote_task() { window_.RunCommTask(); }

void LinkControls::end_remote_task() { window_.StopCommTask(); }

std::string LinkControls::board_identity() const
{
    return to_code_page(window_.board_identity_edit->text().left(board_identity_characters).toStdString()).bytes;
}

// A link that the task gave up ends as the button would end it: a server link by a listen
// stop, a client link by the close of its mode.
void LinkControls::remote_link_given_up()
{
    if (link_state().remote_link_server)
        bridge_listen_stop();
    else if (link_state().remote_link_client)
        close_given_up_client_link();
}
