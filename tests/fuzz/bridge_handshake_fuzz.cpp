// bridge_handshake_fuzz.cpp - libFuzzer entry point: both sides of the bridge handshake with the
// peer's bytes from the input. The first byte chooses the side.
//   client: bridge_connect to a peer on 127.0.0.1 that sends the rest of the input (the
//           challenge, then the verdict line) at once and hangs up;
//   server: verify_bridge_peer on one end of a socket pair whose other end holds the rest of the
//           input after its first 4 bytes (the panel's identity and answer); those 4 bytes are
//           the challenge's random half.
// The peers hang up after their bytes, so no read waits for a time-out.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "link/socket_transport.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "support/fake_remote_window.h"
#include "support/loopback_remote_settings.h"
#include "support/scripted_random_source.h"

namespace {

using namespace std::chrono_literals;

const LinkKey fuzz_link_key = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
const BridgeIdentifier fuzz_identifier = {'0', '1', '0', '2', '0', '3', '0', '4',
                                          '0', '5', '0', '6', '0', '7', '0', '8'};

int listener = -1;
int listener_port = 0;

RemoteTimings short_timings()
{
    RemoteTimings t;
    t.connect_timeout = 1000ms;
    t.client_read_timeout = 1000ms;
    t.server_read_timeout = 1000ms;
    t.failed_handshake_pause = 0ms;
    return t;
}

void open_listener()
{
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    listener_port = ntohs(address.sin_port);
}

void write_all(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

// Reads until the other end closes (or a second passes without a byte).
void drain(int fd)
{
    std::uint8_t buffer[512];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 1000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
}

// One accepted connection: the bytes, the hang-up, then whatever the client still sends.
void serve_once(std::span<const std::uint8_t> bytes)
{
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;   // the client never connected
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return;
    write_all(peer, bytes);
    ::shutdown(peer, SHUT_WR);
    drain(peer);
    ::close(peer);
}

void client_side(const RemoteSettings& settings, std::span<const std::uint8_t> bytes)
{
    LinkState link([] { return fuzz_link_key; });
    TCPBridgeClient client(settings, short_timings(), link);
    std::thread peer([bytes] { serve_once(bytes); });
    (void)bridge_connect(client, "127.0.0.1", listener_port, fuzz_identifier);
    bridge_client_disconnect(client);
    peer.join();
}

void server_side(const RemoteSettings& settings, FuzzInput& input)
{
    const auto random = input.take(4);
    ScriptedRandomSource source(std::vector<std::uint8_t>(random.begin(), random.end()));
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
    write_all(ends[1], input.rest());
    ::shutdown(ends[1], SHUT_WR);

    TCPBridgeServer server(settings, short_timings(), BridgeServerEvents{});
    ServerConnection connection{std::make_shared<SocketTransport>(ends[0], 1000ms)};
    (void)verify_bridge_peer(server, connection);
    connection.transport->shut_down();
    ::close(ends[1]);
    link_state().bridge_server_connection.clear();
    set_link_kind(LinkKind::cable);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static LoopbackRemoteSettings settings;
    static FakeRemoteWindow window(std::string(fuzz_identifier.begin(), fuzz_identifier.end()));
    open_listener();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const RemoteSettings settings = read_remote_settings(program_settings());
    if (input.u8() % 2 == 0) {
        client_side(settings, input.rest());
    } else {
        server_side(settings, input);
    }
    return 0;
}
