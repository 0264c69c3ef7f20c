// bridge_client.cpp - connect, handshake and verdict of the bridge client.
#include "remote/bridge_client.h"

#include <array>
#include <utility>

#include "link/link_state.h"

// The program's one bridge client; null until something creates it.
std::unique_ptr<TCPBridgeClient> bridge_client;

namespace {

struct Verdict {
    const char* line;
    BridgeResult result;
};

// The reply lines, compared byte for byte: "LIMITX", "ok" and " OK" are other lines.
constexpr std::array<Verdict, 6> verdicts = {{
    {"OK", BridgeResult::ok},
    {"LIMIT", BridgeResult::limit},
    {"DEVICE_NOT_FOUND", BridgeResult::device_not_found},
    {"ALREADY_REGISTERED", BridgeResult::already_registered},
    {"NOT_REGISTERED", BridgeResult::not_registered},
    {"NOT_BINDED", BridgeResult::not_binded},
}};

// Exact match against the table; any other line, the empty one included, is other_problem.
BridgeResult verdict_of(const std::string& line)
{
    for (const Verdict& v : verdicts)
        if (line == v.line) return v.result;
    return BridgeResult::other_problem;
}

// Only a timeout maps to read_timeout; a closed or failed read counts as connection_refuse.
// Callers handle too_long themselves first.
BridgeResult result_of_read(SocketRead read)
{
    return read == SocketRead::timeout ? BridgeResult::read_timeout : BridgeResult::connection_refuse;
}

} // namespace

std::string bridge_result_text(int code)
{
    static constexpr std::array<const char*, 12> texts = {
        "OK", "ALREADY_CONNECTED", "OTHER_PROBLEM", "CONNECTION_REFUSE", "LIMIT", "DEVICE_NOT_FOUND",
        "ALREADY_REGISTERED", "NOT_REGISTERED", "OTHER_OPERATOR_BINDED", "NOT_BINDED", "CONNECTION_TIMEOUT",
        "READ_TIMEOUT"};
    // For example, code 11 gives "READ_TIMEOUT"; a negative code or one of 12 and above gives an
    // empty string.
    if (code < 0 || code >= static_cast<int>(texts.size())) return {};
    return texts[static_cast<std::size_t>(code)];
}

// Uses the process-wide link_state().
TCPBridgeClient::TCPBridgeClient(const RemoteSettings& settings, const RemoteTimings& timings)
    : TCPBridgeClient(settings, timings, link_state())
{
}

TCPBridgeClient::TCPBridgeClient(const RemoteSettings& settings, const RemoteTimings& timings, LinkState& link)
    : settings_(settings), timings_(timings), link_(link)
{
}

// Disconnecting here clears the link's bridge connection, so the link state never keeps this
// client's transport after it is gone.
TCPBridgeClient::~TCPBridgeClient() { bridge_client_disconnect(*this); }

std::string TCPBridgeClient::lan_host() const
{
    std::lock_guard l(lock_);
    return lan_host_;
}

void TCPBridgeClient::set_lan_host(const std::string& host)
{
    std::lock_guard l(lock_);
    lan_host_ = host;
}

std::optional<TCPBridgeClient::BridgeServer> TCPBridgeClient::current_server() const
{
    std::lock_guard l(lock_);
    return current_;
}

std::shared_ptr<SocketTransport> TCPBridgeClient::connection() const
{
    std::lock_guard l(lock_);
    return connection_;
}

// The caller holds lock_. Raising attempt_ makes a bridge_connect still in progress find its saved
// attempt outdated and give up, and raising cancel_connect_ interrupts a tcp_connect waiting on
// it.
void TCPBridgeClient::disconnect_locked()
{
    ++attempt_;
    cancel_connect_.raise();
    current_.reset();
    link_.bridge_client_connection.clear();
    if (const std::shared_ptr<SocketTransport> connection = std::exchange(connection_, nullptr)) {
        connection->shut_down();   // first, so a reader holding the transport's lock wakes
        connection->purge_input();
    }
}

BridgeResult bridge_connect(TCPBridgeClient& client, const std::string& host, int port,
                            std::span<const std::uint8_t, bridge_identifier_size> identifier)
{
    if (bridge_client_connected(client)) return BridgeResult::already_connected;        // step 1
    std::uint64_t attempt = 0;
    {
        std::lock_guard l(client.lock_);
        // Drops what an earlier attempt left, then clears the cancel flag so this attempt's own
        // connect is not cancelled. Example: attempt_ 4 becomes 5 and is saved; if another thread
        // disconnects meanwhile, attempt_ becomes 6 and the later checks return connection_refuse.
        client.disconnect_locked();                                                    // step 2
        client.cancel_connect_.clear();
        attempt = client.attempt_;
    }
    // The handshake is all this needs of the settings; the mode checked its own keys before.
    if (!client.settings_.usable("bridge_handshake_constant") || host.empty()) return BridgeResult::connection_refuse;

    const RemoteTimings& t = client.timings_;
    // Runs without the lock, so a disconnect can cancel it.
    TcpConnectResult connected = tcp_connect(host, port, t.connect_timeout, t.client_read_timeout, &client.cancel_connect_);
    if (!connected.transport)
        return connected.failure == ConnectFailure::timeout ? BridgeResult::connection_timeout
                                                            : BridgeResult::connection_refuse;
    {
        std::lock_guard l(client.lock_);
        if (attempt != client.attempt_) return BridgeResult::connection_refuse;   // disconnected meanwhile
        // Stored before the handshake because write_raw_bytes and read_reply_line fetch the
        // transport through connection().
        client.connection_ = connected.transport;
    }
    const std::shared_ptr<SocketTransport> connection = std::move(connected.transport);
    // Discards stale input so the challenge read starts clean.
    connection->purge_input();

    // After a disconnect the client has no connection: the writes fail, and the reads of the
    // shut-down copy end at once.
    if (!write_raw_bytes(client, identifier)) return BridgeResult::connection_refuse;   // step 3
    std::array<std::uint8_t, bridge_challenge_size> challenge_bytes{};                // step 4
    // The challenge must come whole; any shorter read ends the handshake.
    if (const SocketRead read = connection->read_exact(challenge_bytes); read != SocketRead::done)
        return result_of_read(read);
    const std::uint64_t challenge = challenge_from_bytes(challenge_bytes);
    client.last_challenge_ = challenge;
    const BridgeAnswer answer = bridge_answer(identifier, challenge, client.settings_.handshake_constant);   // 5, 6
    if (!write_raw_bytes(client, answer)) return BridgeResult::connection_refuse;

    std::string line;                                                                  // step 7
    const SocketRead read = read_reply_line(client, line);
    // An overlong reply is a protocol problem, not a refusal.
    if (read == SocketRead::too_long) return BridgeResult::other_problem;
    if (read != SocketRead::done) return result_of_read(read);
    const BridgeResult result = verdict_of(line);
    // A refusal such as LIMIT returns with current_ still unset, so bridge_client_connected
    // reports false.
    if (result != BridgeResult::ok) return result;

    // Second generation check: only after it does the connection become the link's bridge
    // connection and current_ mark the client connected.
    std::lock_guard l(client.lock_);
    if (attempt != client.attempt_) return BridgeResult::connection_refuse;
    client.link_.bridge_client_connection.fill(connection);
    client.current_ = TCPBridgeClient::BridgeServer{host, port};
    return BridgeResult::ok;
}

bool bridge_client_connected(TCPBridgeClient& client)
{
    std::shared_ptr<SocketTransport> connection;
    {
        std::lock_guard l(client.lock_);
        // current_ is set only after an OK verdict, so a half-finished handshake reads as not
        // connected.
        if (!client.current_) return false;
        connection = client.connection_;
    }
    // peer_closed is asked outside the lock on a shared copy, which keeps the transport alive even
    // if a disconnect runs meanwhile.
    return connection && !connection->peer_closed();
}

void bridge_client_disconnect(TCPBridgeClient& client)
{
    std::lock_guard l(client.lock_);
    client.disconnect_locked();
}

bool write_raw_bytes(TCPBridgeClient& client, std::span<const std::uint8_t> bytes)
{
    // The transport is taken under the lock, then written without it, so a long write never blocks
    // a disconnect.
    const std::shared_ptr<SocketTransport> connection = client.connection();
    return connection && connection->write_all(bytes);
}

SocketRead read_reply_line(TCPBridgeClient& client, std::string& line)
{
    const std::shared_ptr<SocketTransport> connection = client.connection();
    // No connection reads as closed, which result_of_read turns into connection_refuse.
    if (!connection) return SocketRead::closed;
    // reply_line_cap bounds the line; a longer one gives too_long.
    return connection->read_line(line, client.timings_.reply_line_cap);
}

void bridge_client_purge(TCPBridgeClient& client)
{
    // Without a connection nothing happens.
    if (const std::shared_ptr<SocketTransport> connection = client.connection()) connection->purge_input();
}
