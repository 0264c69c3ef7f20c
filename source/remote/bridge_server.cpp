// bridge_server.cpp - the listener and connection threads, the server side of the handshake,
// the three events, and listen start and stop.
#include "remote/bridge_server.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/cipher.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "panel/comm_task.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "platform/window_thread.h"
#include "remote/bridge_handshake.h"
#include "remote/remote_window.h"

// The one server object; while it is null, stop_listening does nothing and bridge_listen_start
// takes the failure path.
std::unique_ptr<TCPBridgeServer> bridge_server;

namespace {

// How often, in milliseconds, the window thread checks threads_ended between rounds of window
// messages.
constexpr std::uint32_t thread_end_poll_ms = 10;
constexpr std::size_t random_challenge_bytes = 4;   // the low half; the upper four bytes stay zero
// The panel's own rule: an SMS without a port connects to this one.
constexpr const char* sms_default_port = "8081";
// Written only to a peer that passed the handshake and claimed the link.
constexpr std::array<std::uint8_t, 3> verdict_ok = {'O', 'K', '\n'};

bool valid_port(int port) { return port >= 1 && port <= 65535; }

// A link of any kind runs: a new peer must not take it over.
bool link_in_use() { return remote_mode.load() || comm_task_running.load(); }

void wait_for_threads(TCPBridgeServer& server)
{
    while (!server.threads_ended()) wait_with_messages(thread_end_poll_ms);
    // The join comes only after threads_ended, so it never blocks on a thread that is itself
    // waiting in run_on_window_thread for this window thread.
    server.join();
}

// Step 4 of listen start, also when listening again after the pause fails.
void listen_start_failed()
{
    error_beep();
    show_message(text("IDS_748"), text("IDS_760"), false);
    remote_window().set_remote_button_image(remote_image_idle);
    remote_window().set_cable_button_enabled(true);
    remote_window().set_mode_choice_enabled(true);
}

// Counts nested stops: the wait in stop_listening processes window messages, which may call stop
// or start again, and both return at once while this is above zero.
int listen_stops_in_progress = 0;   // window thread only

void stop_listening(bool with_texts)
{
    if (listen_stops_in_progress > 0 || !bridge_server) return;
    ++listen_stops_in_progress;
    if (with_texts) {
        // While a remote link runs the line is IDS_747; otherwise it is IDS_763 followed by the
        // port, so port 8081 gives IDS_763 then "8081".
        const std::string line = remote_mode ? text("IDS_747") : text("IDS_763") + std::to_string(bridge_server->default_port());
        show_message(text("IDS_748"), line, false);
        remote_window().set_remote_button_image(remote_image_idle);
        remote_window().set_cable_button_enabled(true);
        remote_window().set_mode_choice_enabled(true);
    }
    // A linked panel is restarted while its connection still carries the task's messages; the
    // disconnect event then finds the task ended.
    if (remote_mode && link_state().remote_link_server) remote_window().end_remote_task();
    // Raises stopping_, stops the listening socket and shuts the held connection down, so every
    // server thread heads for its end.
    bridge_server->deactivate();
    wait_for_threads(*bridge_server);   // the disconnect event's window calls run meanwhile
    --listen_stops_in_progress;
}

} // namespace

// port_ starts as the setting server_port; nothing listens until activate.
TCPBridgeServer::TCPBridgeServer(const RemoteSettings& settings, const RemoteTimings& timings, BridgeServerEvents events)
    : settings_(settings), timings_(timings), events_(std::move(events)), port_(settings.server_port)
{
}

TCPBridgeServer::~TCPBridgeServer()
{
    // The same stop and wait as stop_listening, without texts, window controls or the task's end.
    deactivate();
    while (!threads_ended()) wait_with_messages(thread_end_poll_ms);
    join();
}

int TCPBridgeServer::default_port() const
{
    std::lock_guard l(lock_);
    return port_;
}

void TCPBridgeServer::set_default_port(int port)
{
    std::lock_guard l(lock_);
    port_ = port;
}

bool TCPBridgeServer::activate()
{
    // The lock is held throughout, so the new listener thread's first lock waits until the flags
    // and listener_ are set.
    std::lock_guard l(lock_);
    // Refuses while a thread of an earlier activation runs or is still unjoined; assigning to a
    // joinable std::thread would terminate the program.
    if (listener_running_ || connection_running_ || listener_thread_.joinable() || connection_thread_.joinable())
        return false;
    if (first_unusable_key(settings_, RemoteUse::listen) || !valid_port(port_)) return false;
    listener_ = TcpListener::open(settings_.server_listen_address, port_);
    if (!listener_) return false;
    active_ = true;
    stopping_ = false;
    // Clears the flags that an earlier stop or pause left set.
    pause_requested_ = paused_ = false;
    listener_running_ = true;
    listener_thread_ = std::thread([this] { run_listener(); });
    return true;
}

void TCPBridgeServer::deactivate()
{
    std::lock_guard l(lock_);
    active_ = false;
    // stopping_ stays true until the next activate; stopping the listener ends a blocked accept,
    // the shutdown wakes a reader of the held connection, and the notify ends the pause and
    // hang-up waits.
    stopping_ = true;
    if (listener_) listener_->stop();
    if (held_) held_->shut_down();
    changed_.notify_all();
}

bool TCPBridgeServer::active() const
{
    std::lock_guard l(lock_);
    return active_;
}

bool TCPBridgeServer::stopping() const
{
    std::lock_guard l(lock_);
    return stopping_;
}

bool TCPBridgeServer::threads_ended() const
{
    std::lock_guard l(lock_);
    return !listener_running_ && !connection_running_;
}

void TCPBridgeServer::join()
{
    // Only threads whose running flag is already false are moved out under the lock; the joins
    // happen outside it, and a thread still running stays in its member for a later join.
    std::thread listener, connection;
    {
        std::lock_guard l(lock_);
        if (!listener_running_) listener = std::move(listener_thread_);
        if (!connection_running_) connection = std::move(connection_thread_);
    }
    if (listener.joinable()) listener.join();
    if (connection.joinable()) connection.join();
}

std::shared_ptr<SocketTransport> TCPBridgeServer::current_connection() const
{
    std::lock_guard l(lock_);
    return current_;
}

void TCPBridgeServer::set_current_connection(std::shared_ptr<SocketTransport> connection)
{
    std::lock_guard l(lock_);
    current_ = std::move(connection);
}

void TCPBridgeServer::pause_listening()
{
    std::unique_lock l(lock_);
    // Returns at once when stopping or when no listener exists (a pause already under way);
    // otherwise it waits until the listener thread reports the pause, the stop or its own end.
    if (stopping_ || !listener_) return;
    pause_requested_ = true;
    listener_->stop();
    changed_.wait(l, [&] { return paused_ || stopping_ || !listener_running_; });
}

bool TCPBridgeServer::wait_during_pause(std::unique_lock<std::mutex>& lock)
{
    // Runs on the listener thread with the lock held; the notify releases pause_listening, then
    // the wait lasts failed_handshake_pause unless stopping_ becomes true.
    listener_.reset();   // connections are refused from now on
    pause_requested_ = false;
    paused_ = true;
    changed_.notify_all();
    current_clock().sleep_until_woken(timings_.failed_handshake_pause, changed_, lock, [&] { return stopping_; });
    paused_ = false;
    return !stopping_;
}

void TCPBridgeServer::run_listener()
{
    for (;;) {
        // listener_ is reset or replaced only by this thread, and activate runs only after it has
        // ended, so the raw pointer stays valid through accept; accept runs unlocked so that
        // deactivate and pause_listening can stop it.
        TcpListener* listener = nullptr;
        {
            std::lock_guard l(lock_);
            listener = listener_.get();
        }
        const std::optional<int> accepted = listener->accept();
        std::unique_lock l(lock_);
        // No socket: a stop, a requested pause or a broken listening socket.
        if (!accepted) {
            if (stopping_) break;
            if (pause_requested_) {
                if (!wait_during_pause(l)) break;
                // Listening resumes on the same address and port; if reopening fails, control
                // falls through to the failure path.
                listener_ = TcpListener::open(settings_.server_listen_address, port_);
                if (listener_) continue;
            }
            // Listening again failed, or the listening socket broke: nothing listens now.
            active_ = false;
            // The lock is dropped around the window call, since the window thread may be inside
            // deactivate or another call that takes lock_.
            l.unlock();
            run_on_window_thread(listen_start_failed);
            l.lock();
            break;
        }
        // A second connection, or one that arrives during the stop, is wrapped only to be
        // destroyed at once, closing it with nothing read or written.
        if (held_ || stopping_) {
            l.unlock();
            SocketTransport closed_at_once(*accepted, timings_.server_read_timeout);
            continue;
        }
        // An empty held_ means the previous connection thread has passed its last locked section,
        // so this join returns soon and frees the member for the new thread.
        std::thread ended = std::move(connection_thread_);
        l.unlock();
        if (ended.joinable()) ended.join();   // its connection has ended: held_ is empty
        l.lock();
        held_ = std::make_shared<SocketTransport>(*accepted, timings_.server_read_timeout);
        connection_running_ = true;
        // The thread gets its own shared copy of the transport, so it keeps it after held_ is
        // reset.
        connection_thread_ = std::thread([this, transport = held_] { run_connection(transport); });
    }
    std::lock_guard l(lock_);
    listener_.reset();
    listener_running_ = false;
    // The notify lets a pause_listening that waits on listener_running_ return.
    changed_.notify_all();
}

void TCPBridgeServer::run_connection(std::shared_ptr<SocketTransport> transport)
{
    // The order is the connect event, then for a passed peer the execute event and the hang-up
    // wait, then always the disconnect event, the shutdown and the release of held_.
    ServerConnection connection{transport};
    if (events_.on_connect) events_.on_connect(*this, connection);
    if (connection.passed) {
        if (events_.on_execute) events_.on_execute(*this, connection);
        std::unique_lock l(lock_);
        while (!stopping_) {
            l.unlock();
            // The hang-up check runs unlocked; between checks the thread sleeps for hang_up_check
            // or until the stop.
            const bool hung_up = transport->peer_closed();
            l.lock();
            if (hung_up) break;
            changed_.wait_for(l, timings_.hang_up_check, [&] { return stopping_; });
        }
    }
    if (events_.on_disconnect) events_.on_disconnect(*this, connection);
    transport->shut_down();
    std::lock_guard l(lock_);
    held_.reset();
    // current_ is cleared only while it still names this transport.
    if (current_ == transport) current_.reset();
    connection_running_ = false;
    changed_.notify_all();
}

BridgeServerEvents bridge_server_engine_events()
{
    return {bridge_server_connect_event, bridge_server_execute_event, bridge_server_disconnect_event};
}

bool verify_bridge_peer(TCPBridgeServer& server, ServerConnection& connection)
{
    SocketTransport& peer = *connection.transport;
    // Recorded before any read, so current_connection names this connection during its handshake.
    server.set_current_connection(connection.transport);                               // step 1
    BridgeIdentifier identifier{};
    if (peer.read_exact(identifier) != SocketRead::done) return false;                 // step 2
    std::array<std::uint8_t, random_challenge_bytes> random{};                         // step 3
    if (!random_source().fill(random)) return false;
    std::uint64_t challenge = 0;
    // The four random bytes are combined first byte lowest, so 01 02 03 04 gives 0x04030201.
    for (std::size_t i = random.size(); i-- > 0;) challenge = (challenge << 8) | random[i];
    if (!peer.write_all(u64_to_bytes(challenge))) return false;
    BridgeAnswer answer{};                                                              // step 5
    if (peer.read_exact(answer) != SocketRead::done) return false;

    std::string board;                                                                  // step 6
    // The board identity is read on the window thread; because this call waits, board is filled
    // before the comparison below.
    run_on_window_thread([&board] { board = remote_window().board_identity(); });
    const bool right_answer = answer == bridge_answer(identifier, challenge, server.settings().handshake_constant);
    // A board shorter than 16 characters never matches; otherwise its first 16 characters are
    // compared byte for byte with the identifier.
    const bool our_panel = board.size() >= identifier.size() &&
                           std::equal(identifier.begin(), identifier.end(), board.begin(),
                                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    if (!right_answer || !our_panel) return false;

    // Step 7, on the window thread, where a cable link could start meanwhile: the link is this
    // connection's only while no other runs. The slot is filled before the kind is set, so the
    // task never reaches another connection.
    bool claimed = false;
    run_on_window_thread([&] {
        if (link_in_use()) return;
        link_state().bridge_server_connection.fill(connection.transport);
        set_link_kind(LinkKind::server);
        claimed = true;
    });
    if (!claimed) return false;
    connection.passed = true;
    peer.write_all(verdict_ok);   // a peer gone already is found by the hang-up check
    return true;
}

void bridge_server_connect_event(TCPBridgeServer& server, ServerConnection& connection)
{
    // Returning here leaves passed false, so the disconnect event does nothing and run_connection
    // closes the connection.
    if (link_in_use()) return;   // closed by its thread, nothing read or written
    if (verify_bridge_peer(server, connection)) {
        set_status(text("IDS_745"));
        info_beep();
        run_on_window_thread([] { remote_window().start_remote_task(); });
        return;
    }
    if (server.stopping()) return;   // the stop ended the handshake: no verdict to show
    // A failed handshake brings IDS_746, an error beep and the pause before the connection is
    // closed.
    set_status(text("IDS_746"));
    error_beep();
    server.pause_listening();   // before the close, so the refused peer cannot come straight back
    connection.transport->shut_down();
}

// Does nothing: the link's work starts from the connect event's start_remote_task.
void bridge_server_execute_event(TCPBridgeServer&, ServerConnection&) {}

void bridge_server_disconnect_event(TCPBridgeServer&, ServerConnection& connection)
{
    if (!connection.passed) return;
    // Runs on the window thread, so the task's end and the switch back to cable cannot interleave
    // with other window calls.
    run_on_window_thread([] {
        if (remote_mode) remote_window().end_remote_task();
        remote_window().hide_remote_indicators();
        set_link_kind(LinkKind::cable);
        link_state().bridge_server_connection.clear();
        remote_window().set_cable_button_enabled(true);
    });
}

ListenStartTexts listen_start_texts(int port)
{
    const std::string port_text = std::to_string(port);
    ListenStartTexts texts;
    texts.message = text("IDS_751") + port_text;
    // The second status depends on the port: 8081 gives IDS_755, and any other port, say 9000,
    // gives IDS_754 followed by "9000".
    texts.statuses = {text("IDS_752"), port_text != sms_default_port ? text("IDS_754") + port_text : text("IDS_755"),
                      text("IDS_756"), text("IDS_757"), text("IDS_758")};
    return texts;
}

void bridge_listen_start(int port)
{
    // Ignored during a stop and while already listening, so a second start changes nothing.
    if (listen_stops_in_progress > 0 || bridge_server_listening()) return;
    const ListenStartTexts texts = listen_start_texts(port);
    show_message(text("IDS_748"), texts.message, false);
    for (const std::string& line : texts.statuses) set_status(line);
    // The cable button is disabled before activation; each failure path enables it again.
    remote_window().set_cable_button_enabled(false);
    if (!bridge_server) {
        listen_start_failed();
        return;
    }
    // After a failed resume the threads may still be ending; they are waited for and joined here,
    // since activate refuses otherwise.
    wait_for_threads(*bridge_server);   // of a listening that failed to resume after its pause
    bridge_server->set_default_port(port);
    if (!bridge_server->activate()) listen_start_failed();
}

void bridge_listen_stop() { stop_listening(true); }

// False both when no server exists and after listening again has failed.
bool bridge_server_listening() { return bridge_server && bridge_server->active(); }

bool bridge_listen_stop_in_progress() { return listen_stops_in_progress > 0; }

// Only the server's stop and its wait; no message, status or control changes.
void stop_bridge_server_for_exit() { stop_listening(false); }
