// The whole reads, the line read, the hang-up check and the shut-down of SocketTransport, and
// tcp_connect and TcpListener on 127.0.0.1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "link/socket_transport.h"
#include "link/tcp_sockets.h"
#include "support/bridge_service_emulator.h"
#include "support/loopback_pair.h"
#include "support/tcp_peer_io.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The test text is turned into the byte form the peer helpers take.
PeerBytes bytes(std::string_view text) { return PeerBytes(text.begin(), text.end()); }

std::chrono::milliseconds since(SteadyClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

// The pair is declared before the transport, so it exists when the transport takes our end. The
// transport then holds that descriptor, and the pair still serves the peer end.
struct Connected {
    // 300 ms keeps the time-out cases short.
    explicit Connected(std::chrono::milliseconds timeout = 300ms) : transport(pair.take_ours(), timeout) {}
    LoopbackPair pair;
    SocketTransport transport;
};

} // namespace

TEST(SocketTransportWhole, ExactReadTakesPiecesWithinOneTimeout)
{
    Connected c(3000ms);
    // The peer sends from its own thread, so read_exact gathers bytes that arrive over time.
    std::thread peer([&] { send_bytes(c.pair.peer(), bytes("ABCDEFGH"), true, 20ms); });
    std::array<std::uint8_t, 8> got{};
    EXPECT_EQ(c.transport.read_exact(got), SocketRead::done);
    peer.join();
    EXPECT_EQ(PeerBytes(got.begin(), got.end()), bytes("ABCDEFGH"));
}

TEST(SocketTransportWhole, ExactReadEndsByTimeOutOrClose)
{
    {
        Connected c;
        send_bytes(c.pair.peer(), bytes("1234567"));
        std::array<std::uint8_t, 8> got{};
        const auto start = SteadyClock::now();
        // With 7 of 8 bytes the read waits out its one deadline. It takes at least 300 ms but far
        // less than 3000, not a fresh 300 ms per piece.
        EXPECT_EQ(c.transport.read_exact(got), SocketRead::timeout);
        EXPECT_GE(since(start), 300ms);   // one deadline for the whole read, not one per piece
        EXPECT_LT(since(start), 3000ms);
    }
    {
        Connected c(5000ms);
        send_bytes(c.pair.peer(), bytes("1234567"));
        c.pair.close_peer();
        std::array<std::uint8_t, 8> got{};
        const auto start = SteadyClock::now();
        // A close after 7 bytes ends the read as closed at once, not after the 5000 ms time-out.
        EXPECT_EQ(c.transport.read_exact(got), SocketRead::closed);
        EXPECT_LT(since(start), 2000ms);
    }
}

TEST(SocketTransportWhole, LineReadCases)
{
    struct LineCase {
        const char* name;
        std::string sent;
        bool close;
        SocketRead result;
        std::string line;
    };
    // Traces with a limit of 256: "OK\r\r\n" drops only the CR right before the LF, leaving
    // "OK\r". 256 bytes with no LF give too_long and keep all 256. 255 bytes plus the LF fit and
    // give done. On a close or a time-out, the bytes read so far stay in line.
    const LineCase cases[] = {
        {"lf", "OK\n", false, SocketRead::done, "OK"},
        {"cr lf", "OK\r\n", false, SocketRead::done, "OK"},
        {"only one cr is dropped", "OK\r\r\n", false, SocketRead::done, "OK\r"},
        {"empty line", "\n", false, SocketRead::done, ""},
        {"blanks kept", " OK\n", false, SocketRead::done, " OK"},
        {"closed before lf", "OK", true, SocketRead::closed, "OK"},
        {"silence before lf", "OK", false, SocketRead::timeout, "OK"},
        {"256 without lf", std::string(256, 'x'), false, SocketRead::too_long, std::string(256, 'x')},
        {"lf as the 256th byte", std::string(255, 'x') + "\n", false, SocketRead::done, std::string(255, 'x')},
    };
    for (const LineCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        Connected c;
        send_bytes(c.pair.peer(), bytes(lc.sent));
        if (lc.close) c.pair.close_peer();
        std::string line;
        EXPECT_EQ(c.transport.read_line(line, 256), lc.result);
        EXPECT_EQ(line, lc.line);
    }
}

TEST(SocketTransportWhole, LineReadLeavesWhatFollowsAndStopsAtItsLimit)
{
    Connected c;
    send_bytes(c.pair.peer(), bytes("OK\nAB"));
    std::string line;
    ASSERT_EQ(c.transport.read_line(line, 256), SocketRead::done);
    // read_line stops at the LF, so "AB" stays for the next read.
    EXPECT_EQ(c.transport.read_byte(0ms), 'A');

    Connected d;
    send_bytes(d.pair.peer(), bytes(std::string(300, 'y')));
    ASSERT_EQ(d.transport.read_line(line, 256), SocketRead::too_long);
    std::array<std::uint8_t, 44> rest{};
    // 300-256=44 bytes are left, so reading exactly 44 proves too_long took no byte past the
    // limit.
    EXPECT_EQ(d.transport.read_exact(rest), SocketRead::done) << "nothing past the limit was taken";
}

TEST(SocketTransportWhole, HangUpCheckReadsNothing)
{
    Connected c;
    EXPECT_FALSE(c.transport.peer_closed());
    send_bytes(c.pair.peer(), bytes("Z"));
    std::this_thread::sleep_for(20ms);
    // peer_closed only checks the socket: a byte waiting to be read is not taken and is not a
    // hang-up.
    EXPECT_FALSE(c.transport.peer_closed()) << "data waiting is no hang-up";
    c.pair.close_peer();
    const auto deadline = SteadyClock::now() + 2s;
    while (!c.transport.peer_closed() && SteadyClock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(c.transport.peer_closed());
    EXPECT_EQ(c.transport.read_byte(0ms), 'Z') << "the byte before the close is still there";

    Connected own;
    // After our own shut_down, peer_closed also reports true.
    own.transport.shut_down();
    EXPECT_TRUE(own.transport.peer_closed());
}

TEST(SocketTransportWhole, ShutDownWakesAWaitingReaderAtOnce)
{
    Connected c(10'000ms);
    std::array<std::uint8_t, 8> got{};
    SocketRead result = SocketRead::done;
    const auto start = SteadyClock::now();
    // read_exact blocks here: 10 s time-out with no data.
    std::thread reader([&] { result = c.transport.read_exact(got); });
    std::this_thread::sleep_for(100ms);
    // shut_down from another thread ends the blocked read as closed, long before its 10 s
    // time-out.
    c.transport.shut_down();
    reader.join();
    EXPECT_EQ(result, SocketRead::closed);
    EXPECT_LT(since(start), 3000ms);
    // After shut_down, writes fail.
    EXPECT_FALSE(c.transport.write_all(bytes("x")));
}

TEST(SocketTransportWhole, WriteAllSendsEveryByte)
{
    Connected c;
    const PeerBytes message(10'000, 0x5A);
    // 10,000 bytes may not fit the socket buffers while no one reads, so the writer runs on its
    // own thread while the peer receives.
    std::thread writer([&] { EXPECT_TRUE(c.transport.write_all(message)); });
    PeerBytes got;
    EXPECT_EQ(receive_bytes(c.pair.peer(), message.size(), got, 5s), PeerRead::done);
    writer.join();
    EXPECT_EQ(got, message);
}

TEST(TcpConnect, ConnectsAndFailsByKind)
{
    BridgeServiceEmulator service;
    // The arguments are host, port, connect time-out and read time-out; the transport keeps the
    // read time-out.
    const TcpConnectResult ok = tcp_connect("127.0.0.1", service.port(), 2000ms, 1000ms);
    ASSERT_NE(ok.transport, nullptr);
    EXPECT_EQ(ok.transport->read_timeout(), 1000ms);
    EXPECT_TRUE(service.wait_connections(1));

    EXPECT_EQ(tcp_connect("127.0.0.1", free_loopback_port(), 2000ms, 1000ms).failure, ConnectFailure::refused);
    EXPECT_EQ(tcp_connect("", service.port(), 2000ms, 1000ms).failure, ConnectFailure::host_not_found);
    EXPECT_EQ(tcp_connect("nonexistent-host.invalid", 80, 2000ms, 1000ms).failure, ConnectFailure::host_not_found);
    // Ports 0 and 65536 give no transport; the kind of failure is not checked here.
    EXPECT_EQ(tcp_connect("127.0.0.1", 0, 2000ms, 1000ms).transport, nullptr);
    EXPECT_EQ(tcp_connect("127.0.0.1", 65536, 2000ms, 1000ms).transport, nullptr);
}

TEST(TcpConnect, FullBacklogTimesOutAndACancelEndsItAtOnce)
{
    // The emulator's full backlog keeps the connection from completing.
    BridgeServiceEmulator full(golden_handshake_constant, true);
    auto start = SteadyClock::now();
    // With the connection never completing, the 300 ms connect limit gives timeout.
    EXPECT_EQ(tcp_connect("127.0.0.1", full.port(), 300ms, 1000ms).failure, ConnectFailure::timeout);
    EXPECT_GE(since(start), 300ms);

    WakeSignal cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        cancel.raise();
    });
    start = SteadyClock::now();
    // A raised cancel after 100 ms ends the 10 s attempt early, reported as refused.
    EXPECT_EQ(tcp_connect("127.0.0.1", full.port(), 10'000ms, 1000ms, &cancel).failure, ConnectFailure::refused);
    canceller.join();
    EXPECT_LT(since(start), 5000ms);
}

TEST(TcpListenerTest, AcceptsUntilStoppedAndRefusesABusyPort)
{
    // Port 0 lets the system pick a free port, which port() then reports.
    std::unique_ptr<TcpListener> listener = TcpListener::open("127.0.0.1", 0);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(TcpListener::open("127.0.0.1", listener->port()), nullptr) << "in use";
    // "127.0.0.l" ends in a letter, so it is not an IPv4 literal and open fails.
    EXPECT_EQ(TcpListener::open("127.0.0.l", free_loopback_port()), nullptr) << "no IPv4 literal";
    EXPECT_EQ(TcpListener::open("127.0.0.1", 65536), nullptr);

    const int peer = connect_loopback(listener->port());
    ASSERT_GE(peer, 0);
    const std::optional<int> accepted = listener->accept();
    ASSERT_TRUE(accepted.has_value());
    // The accepted descriptor carries FD_CLOEXEC.
    EXPECT_TRUE(::fcntl(*accepted, F_GETFD) & FD_CLOEXEC);
    ::close(*accepted);
    ::close(peer);

    // Starting with a value proves that accept itself returned empty after stop.
    std::optional<int> after_stop = 0;
    const auto start = SteadyClock::now();
    std::thread acceptor([&] { after_stop = listener->accept(); });
    std::this_thread::sleep_for(100ms);
    // stop wakes the accept blocked on the other thread, so it returns at once with no descriptor.
    listener->stop();
    acceptor.join();
    EXPECT_FALSE(after_stop.has_value());
    EXPECT_LT(since(start), 3000ms);
}
