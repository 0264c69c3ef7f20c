// remote_session.h - the toolbar button remoteconnect: the identity check, then by the mode in
// use (or, when none is, the mode chosen) listen start or stop, or the start or close of a client
// link with the remote-link thread and, in LAN mode, the discovery first. The mode stays fixed
// from the click that starts it until it is idle again. Window thread only; every wait
// processes window messages.
#pragma once
#include <string>

class RemoteConnector;

inline constexpr int mode_bridge = 0;       // "TCP/IP Talvi Bridge"
inline constexpr int mode_listen = 1;       // "TCP/IP serwer lokalny"
inline constexpr int mode_lan_module = 2;   // "TCP/IP Moduł QX-NET"

// What the click reads of the controls.
struct RemoteClick {
    int chosen_mode = mode_bridge;   // the index of connection_mode
    std::string board_identity;      // the first 16 characters of boardID, in the code page
    std::string service_code;        // servicepassword
    std::string tcp_key;             // tcpippassword
    int tcp_port = 0;
};

// MainWindow::remoteconnectClick. Does nothing while a close, a listen stop or a discovery is in
// progress.
void remote_connect_click(const RemoteClick& click);
// The mode a click acts on: the one in use, else `chosen`.
int remote_mode_in_use(int chosen);
// A close, a listen stop or a discovery is in progress.
bool remote_session_busy();
// The task gave up a client link: the close of its mode, as if the button were pressed.
void close_given_up_client_link();
// Program end and the updater's hand-over: the remote-link thread is stopped and joined, and a
// discovery in progress ends at its next slice; nothing is started afterwards until reset.
void stop_remote_session_for_exit();
// A new main window: the session may start links again.
void reset_remote_session();

// Where the remote-link thread connects: bridge_client, unless a test installs its own.
void install_remote_connector(RemoteConnector* connector);
RemoteConnector& remote_connector();
