// bridge_client.h - the program's TCP client of the remote links: it connects to the bridge
// service or to the panel's internet module, passes the bridge handshake and, on "OK", hands
// its connection to the link layer (LinkState::bridge_client_connection). One object lives from
// start-up to program end (bridge_client).
// Threads: bridge_connect runs on the remote-link thread, bridge_client_connected on the window
// thread, bridge_client_disconnect on either. The record and the connection sit under the
// client's mutex; the blocking I/O of a handshake runs outside it on a shared copy of the
// connection, so no call waits for a handshake, and a disconnect ends one at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "link/socket_transport.h"
#include "link/tcp_sockets.h"
#include "remote/bridge_handshake.h"
#include "remote/remote_settings.h"
#include "remote/remote_timings.h"

struct LinkState;

// The outcome of bridge_connect; the service's reply words have the same texts.
enum class BridgeResult : int {
    ok = 0,
    already_connected = 1,
    other_problem = 2,
    connection_refuse = 3,
    limit = 4,
    device_not_found = 5,
    already_registered = 6,
    not_registered = 7,
    other_operator_binded = 8,   // never produced by bridge_connect
    not_binded = 9,
    connection_timeout = 10,
    read_timeout = 11,
};

// The literal text of a code ("OK", "CONNECTION_REFUSE", ...); empty for a code not listed.
// Never translated.
std::string bridge_result_text(int code);
inline std::string bridge_result_text(BridgeResult result) { return bridge_result_text(static_cast<int>(result)); }

class TCPBridgeClient {
public:
    struct BridgeServer {
        std::string host;
        int port = 0;
        bool operator==(const BridgeServer&) const = default;
    };

    TCPBridgeClient(const RemoteSettings& settings, const RemoteTimings& timings);
    TCPBridgeClient(const RemoteSettings& settings, const RemoteTimings& timings, LinkState& link);
    ~TCPBridgeClient();   // drops the record and closes the connection
    TCPBridgeClient(const TCPBridgeClient&) = delete;
    TCPBridgeClient& operator=(const TCPBridgeClient&) = delete;

    const RemoteSettings& settings() const { return settings_; }
    std::string lan_host() const;
    void set_lan_host(const std::string& host);
    // The endpoint of the link that passed the handshake, if any.
    std::optional<BridgeServer> current_server() const;
    std::uint64_t last_challenge() const { return last_challenge_.load(); }

private:
    friend BridgeResult bridge_connect(TCPBridgeClient&, const std::string&, int,
                                       std::span<const std::uint8_t, bridge_identifier_size>);
    friend bool bridge_client_connected(TCPBridgeClient&);
    friend void bridge_client_disconnect(TCPBridgeClient&);
    friend bool write_raw_bytes(TCPBridgeClient&, std::span<const std::uint8_t>);
    friend SocketRead read_reply_line(TCPBridgeClient&, std::string&);
    friend void bridge_client_purge(TCPBridgeClient&);

    std::shared_ptr<SocketTransport> connection() const;   // a copy, taken under the lock
    void disconnect_locked();

    const RemoteSettings settings_;
    const RemoteTimings timings_;
    LinkState& link_;
    mutable std::mutex lock_;
    std::string lan_host_;
    std::optional<BridgeServer> current_;
    std::shared_ptr<SocketTransport> connection_;
    std::uint64_t attempt_ = 0;   // counts connects and disconnects: a handshake whose number
                                  // changed was ended by a disconnect
    std::atomic<std::uint64_t> last_challenge_{0};
    WakeSignal cancel_connect_;   // raised by a disconnect: ends a connect in progress
};

// Connects to host:port and runs the handshake with the 16-byte identifier. 1 when a link is
// already up (nothing is sent); 3 at once with an empty host or an unusable handshake constant.
// A reply other than "OK" leaves the connection open and nothing recorded; the caller
// disconnects. Never raises.
BridgeResult bridge_connect(TCPBridgeClient& client, const std::string& host, int port,
                            std::span<const std::uint8_t, bridge_identifier_size> identifier);
// A server is recorded and its connection is up.
bool bridge_client_connected(TCPBridgeClient& client);
// Purges and shuts down the connection (a reader wakes at once), drops the record and the
// connection, and empties bridge_client_connection. Harmless when nothing is connected.
void bridge_client_disconnect(TCPBridgeClient& client);
// The bytes in one write on the current connection; false without one or when it fails.
bool write_raw_bytes(TCPBridgeClient& client, std::span<const std::uint8_t> bytes);
// Drops what the current connection has received so far ("clear the input buffer").
void bridge_client_purge(TCPBridgeClient& client);
// One reply line from the current connection, at most reply_line_cap bytes with its LF.
SocketRead read_reply_line(TCPBridgeClient& client, std::string& line);

// The program's client, made at start-up (step 10) and freed at the end.
extern std::unique_ptr<TCPBridgeClient> bridge_client;
