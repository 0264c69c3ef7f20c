// bridge_server.h - the program's TCP server of the listen mode: a panel that was told by SMS
// connects in, passes the server side of the bridge handshake, and the communication task runs
// on its connection (LinkState::bridge_server_connection).
// Threads: a listener thread accepts; each held connection gets a thread of its own, which runs
// the connect event, waits for the peer's hang-up or the server's stop, and runs the disconnect
// event. At most one connection is held; one that arrives meanwhile is closed at once with
// nothing read or written. The events reach windows only through run_on_window_thread, so the
// window thread waits for these threads only with wait_with_messages.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/socket_transport.h"
#include "link/tcp_sockets.h"
#include "remote/remote_settings.h"
#include "remote/remote_timings.h"

class TCPBridgeServer;

// One accepted connection while its thread holds it.
struct ServerConnection {
    std::shared_ptr<SocketTransport> transport;
    bool passed = false;   // the handshake passed and the link is this connection's; its thread only
};

struct BridgeServerEvents {
    std::function<void(TCPBridgeServer&, ServerConnection&)> on_connect;
    std::function<void(TCPBridgeServer&, ServerConnection&)> on_execute;
    std::function<void(TCPBridgeServer&, ServerConnection&)> on_disconnect;
};

// The events below, bound directly (the program binds the main window's thin handlers).
BridgeServerEvents bridge_server_engine_events();

class TCPBridgeServer {
public:
    TCPBridgeServer(const RemoteSettings& settings, const RemoteTimings& timings, BridgeServerEvents events);
    // Stops and waits for its threads (with window messages). The program stops it first.
    ~TCPBridgeServer();
    TCPBridgeServer(const TCPBridgeServer&) = delete;
    TCPBridgeServer& operator=(const TCPBridgeServer&) = delete;

    // The port the next activate listens on: the setting server_port until listen start sets it.
    int default_port() const;
    void set_default_port(int port);
    // Starts listening on the default port. False, with nothing listening, when a [Remote]
    // entry that listening reads (its address, the constant) is unusable, the port is outside 1..65535 or the system refuses it. Its threads
    // from an earlier activation must have ended (threads_ended) and been joined.
    bool activate();
    // Stops listening and shuts the held connection down; returns at once, the threads end soon.
    void deactivate();
    // From activate until deactivate, the pause after a failed handshake included; false after
    // listening again failed.
    bool active() const;
    bool stopping() const;
    bool threads_ended() const;
    void join();   // joins the threads that have ended; the window thread calls it

    // The connection whose handshake started last (null when none is held).
    std::shared_ptr<SocketTransport> current_connection() const;
    void set_current_connection(std::shared_ptr<SocketTransport> connection);
    // For the failed handshake, on its connection's thread: closes the listening socket, so
    // connections are refused, and returns once nothing listens. The listener thread listens
    // again after failed_handshake_pause, unless the server is stopped first.
    void pause_listening();

    const RemoteSettings& settings() const { return settings_; }
    const RemoteTimings& timings() const { return timings_; }

private:
    void run_listener();
    void run_connection(std::shared_ptr<SocketTransport> transport);
    bool wait_during_pause(std::unique_lock<std::mutex>& lock);   // false: stopped meanwhile

    const RemoteSettings settings_;
    const RemoteTimings timings_;
    const BridgeServerEvents events_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    int port_ = 0;
    std::unique_ptr<TcpListener> listener_;   // null during the pause
    std::shared_ptr<SocketTransport> held_;    // the held connection, from its accept
    std::shared_ptr<SocketTransport> current_;
    bool active_ = false;
    bool stopping_ = false;
    bool pause_requested_ = false;
    bool paused_ = false;
    bool listener_running_ = false;
    bool connection_running_ = false;
    std::thread listener_thread_;
    std::thread connection_thread_;
};

// The server side of the handshake on the connection's thread: reads the identifier, sends a
// challenge of four secure random bytes (the upper four zero), reads the answer. The peer passes
// when its answer is right for its identifier and that identifier is the first 16 characters of
// boardID. Only on a pass, and only while no link runs: bridge_server_connection gets the
// connection, the link kind becomes server, and "OK\n" is written. Nothing else changes a flag.
bool verify_bridge_peer(TCPBridgeServer& server, ServerConnection& connection);

// The events. Connect: nothing while a link runs (the connection is then closed unread);
// otherwise the handshake, then IDS_745 and MainWindow::RunCommTask, or IDS_746 and the pause.
void bridge_server_connect_event(TCPBridgeServer& server, ServerConnection& connection);
void bridge_server_execute_event(TCPBridgeServer& server, ServerConnection& connection);
// Disconnect, for the connection that passed only: StopCommTask, antennas hidden, the link kind
// back to cable, the slot emptied, open_comm enabled.
void bridge_server_disconnect_event(TCPBridgeServer& server, ServerConnection& connection);

// The program's server, made at start-up (step 10) without listening.
extern std::unique_ptr<TCPBridgeServer> bridge_server;

// The texts of listen start for a port: the message line and the five status lines in order.
struct ListenStartTexts {
    std::string message;
    std::vector<std::string> statuses;
};
ListenStartTexts listen_start_texts(int port);

// Listen start and stop of connection mode 1 on bridge_server (window thread). A start on an
// unusable port or setting takes the failure path (IDS_760). While a stop is in progress, both
// do nothing. The stop waits, processing window messages, until every server thread has ended.
void bridge_listen_start(int port);
void bridge_listen_stop();
bool bridge_server_listening();
bool bridge_listen_stop_in_progress();
// The program's end: the stop without its texts and controls.
void stop_bridge_server_for_exit();
