// SocketTransport on a loopback pair, and whole messages between two threads over sockets and
// over the in-memory pipe.
#include <gmock/gmock.h>

#include <poll.h>
#include <sys/socket.h>
#include <thread>

#include "link/link_io.h"
#include "link/socket_transport.h"
#include "support/link_fixture.h"
#include "support/loopback_pair.h"
#include "support/pipe_transport.h"
#include "support/watched_transport.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

void send_raw(int fd, std::string_view bytes) { ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size())); }

void wait_readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
}

std::chrono::milliseconds elapsed_since(SteadyClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

// Two ends of one link: ours as the bridge client, the peer as the accepted connection.
struct TwoSides {
    TwoSides(std::shared_ptr<ByteTransport> our_end, std::shared_ptr<ByteTransport> peer_end)
        : ours(std::make_unique<LinkState>([] { return golden_link_key; })),
          peer(std::make_unique<LinkState>([] { return golden_link_key; }))
    {
        ours->bridge_client_connection.fill(std::move(our_end));
        ours->remote_link_client = true;
        peer->bridge_server_connection.fill(std::move(peer_end));
        peer->remote_link_server = true;
    }
    void set_direct_lan()
    {
        ours->direct_lan = true;
        peer->direct_lan = true;
    }
    GoldenSecondKey second_key;
    FakeClock clock;   // the frame sender's pauses cost nothing
    std::unique_ptr<LinkState> ours;
    std::unique_ptr<LinkState> peer;
};

} // namespace

TEST(SocketTransport, ReadWaitsItsOwnTimeoutWhateverIsPassed)
{
    for (const auto passed : {1ms, 10'000ms}) {
        SCOPED_TRACE(passed.count());
        LoopbackPair pair;
        SocketTransport transport(pair.take_ours(), 150ms);
        const auto start = SteadyClock::now();
        EXPECT_EQ(transport.read_byte(passed), -1);
        EXPECT_GE(elapsed_since(start), 150ms);
        EXPECT_LT(elapsed_since(start), 8000ms);   // not the 10 s passed, with room for a loaded machine
    }
}

TEST(SocketTransport, ClosedPeerGivesMinusOneAtOnceAndWritesFail)
{
    LoopbackPair pair;
    SocketTransport transport(pair.take_ours(), 5000ms);
    send_raw(pair.peer(), "A");
    pair.close_peer();
    EXPECT_EQ(transport.read_byte(1ms), 'A');
    const auto start = SteadyClock::now();
    EXPECT_EQ(transport.read_byte(1ms), -1);
    EXPECT_EQ(transport.read_byte(1ms), -1);
    EXPECT_LT(elapsed_since(start), 4000ms);   // not the 5-s time-out, with room for a loaded machine
    EXPECT_FALSE(transport.write_byte(0x43));
}

TEST(SocketTransport, WritesToAClosedPeerFailWithoutSigpipe)
{
    LoopbackPair pair;
    SocketTransport transport(pair.take_ours(), 1000ms);
    pair.close_peer();
    bool failed = false;
    for (int i = 0; i < 1000 && !failed; ++i) failed = !transport.write_byte(0x55);
    EXPECT_TRUE(failed);   // and the process is still here
}

TEST(SocketTransport, WriteFailsAfterTheTimeoutWhenThePeerStopsReading)
{
    LoopbackPair pair(4096);
    SocketTransport transport(pair.take_ours(), 100ms);
    bool failed = false;
    SteadyClock::time_point last_start;
    for (int i = 0; i < 10'000'000 && !failed; ++i) {
        last_start = SteadyClock::now();
        failed = !transport.write_byte(static_cast<std::uint8_t>(i));
    }
    ASSERT_TRUE(failed);
    EXPECT_GE(elapsed_since(last_start), 100ms);
}

TEST(SocketTransport, PurgeDropsWhatWasReceived)
{
    LoopbackPair pair;
    const int our_descriptor = pair.ours();
    SocketTransport transport(pair.take_ours(), 2000ms);
    send_raw(pair.peer(), "ab");
    EXPECT_EQ(transport.read_byte(1ms), 'a');   // 'b' now waits in the transport
    send_raw(pair.peer(), "cd");
    wait_readable(our_descriptor);
    transport.purge_input();
    send_raw(pair.peer(), "z");
    EXPECT_EQ(transport.read_byte(1ms), 'z');
}

TEST(SocketLink, SFrameExchangeAfterAHandshakeOnAnotherThread)
{
    // Each receiver asks only once its sender waits for the request, so the sender's purge cannot
    // drop it and no read should time out; the time-outs are long for a loaded machine.
    LoopbackPair pair;
    auto our_end = std::make_shared<SocketTransport>(pair.take_ours(), 10s);
    auto peer_end = std::make_shared<SocketTransport>(pair.take_peer(), 10s);
    auto our_link = std::make_shared<WatchedTransport>(our_end);
    auto peer_link = std::make_shared<WatchedTransport>(peer_end);
    TwoSides sides(our_link, peer_link);

    // A handshake's bytes go on this thread; the link then runs on others.
    for (const char c : std::string_view("HELLO")) ASSERT_TRUE(our_end->write_byte(static_cast<std::uint8_t>(c)));
    for (const char c : std::string_view("HELLO")) ASSERT_EQ(peer_end->read_byte(1ms), c);

    const Bytes request = counting_bytes(600);
    Bytes received(1000);
    int sent = 0, got = 0;
    std::thread link_thread([&] { sent = link_send(*sides.ours, request); });
    EXPECT_TRUE(our_link->wait_for_reads_beyond(0)) << "the sender waits for the request";
    std::thread peer_thread([&] { got = link_receive(*sides.peer, received); });
    link_thread.join();
    peer_thread.join();
    EXPECT_EQ(sent, 600);
    EXPECT_EQ(got, 600);
    EXPECT_EQ(Bytes(received.begin(), received.begin() + 600), request);

    // The receiver's requests that were still on their way when the sender took its 'C' reach
    // our end late, where the next receiver's purge may not see them yet. A marker behind them
    // shows when the last has come, and they are read off here.
    ASSERT_TRUE(peer_end->write_byte('M'));
    int byte = -1;
    while ((byte = our_end->read_byte(1ms)) == 'C') {
    }
    ASSERT_EQ(byte, 'M');

    // The reply once both sides have finished: with virtual pauses nothing else would keep the
    // receiver's late requests out of the next frame.
    const Bytes reply = {0x01, 0x00, 0x00, 0x00};
    Bytes answer(16);
    int replied = 0, got_reply = 0;
    const std::size_t peer_reads = peer_link->reads_begun();
    std::thread reply_thread([&] { replied = link_send(*sides.peer, reply); });
    EXPECT_TRUE(peer_link->wait_for_reads_beyond(peer_reads)) << "the sender waits for the request";
    std::thread answer_thread([&] { got_reply = link_receive(*sides.ours, answer); });
    reply_thread.join();
    answer_thread.join();
    EXPECT_EQ(replied, 4);
    EXPECT_EQ(got_reply, 4);
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 4), reply);
}

TEST(SocketLink, EncipheredBlockExchangeOnADirectLanLink)
{
    LoopbackPair pair;
    auto our_end = std::make_shared<SocketTransport>(pair.take_ours(), 4000ms);
    auto peer_end = std::make_shared<SocketTransport>(pair.take_peer(), 4000ms);
    TwoSides sides(our_end, peer_end);
    sides.set_direct_lan();

    const Bytes message = counting_bytes(2000);
    Bytes received(4096);
    int got = 0;
    std::thread peer_thread([&] { got = link_receive(*sides.peer, received); });
    int sent = 0;
    std::thread link_thread([&] { sent = link_send(*sides.ours, message); });
    link_thread.join();
    peer_thread.join();
    EXPECT_EQ(sent, 2048);
    EXPECT_EQ(got, 2048);
    EXPECT_EQ(Bytes(received.begin(), received.begin() + 2000), message);
}

TEST(PipeLink, ImageTravelsBetweenTwoThreads)
{
    auto [our_end, peer_end] = PipeTransport::make_pair();
    TwoSides sides(our_end, peer_end);
    sides.ours->remote_link_client = false;   // plain blocks on the serial path of each side
    sides.peer->remote_link_server = false;
    sides.ours->serial_stand_in.fill(our_end);
    sides.peer->serial_stand_in.fill(peer_end);

    const Bytes image = counting_bytes(52412);
    Bytes received(52412);
    int got = 0, sent = 0;
    std::thread peer_thread([&] { got = link_receive(*sides.peer, received); });
    std::thread link_thread([&] { sent = link_send(*sides.ours, image); });
    link_thread.join();
    peer_thread.join();
    EXPECT_EQ(sent, 53248);
    EXPECT_EQ(got, 52412);   // capped by the capacity
    EXPECT_EQ(received, image);
    EXPECT_EQ(sides.ours->transfer_progress.load(), 100);
    EXPECT_EQ(sides.peer->transfer_progress.load(), 100);
}

TEST(LinkCutOff, EndsAReadBlockedInTheConnectionAndFailsWhatFollows)
{
    LoopbackPair sockets;
    LinkState link;
    auto connection = std::make_shared<WatchedTransport>(std::make_shared<SocketTransport>(sockets.take_ours(), 60s));
    link.bridge_client_connection.fill(connection);
    link.remote_link_client = true;
    const auto start = SteadyClock::now();
    int read = 0;
    std::thread reader([&] { read = link_read_byte(link, 400ms); });   // waits the connection's 60 s
    EXPECT_TRUE(connection->wait_for_reads_beyond(0));
    link.cut_off();
    reader.join();
    EXPECT_EQ(read, -1);
    EXPECT_LT(elapsed_since(start), 30s);
    EXPECT_TRUE(link.stop_requested());
    EXPECT_FALSE(link_write_byte(link, 0x43));
    EXPECT_EQ(link_read_byte(link, 400ms), -1);
    link.restore();
    EXPECT_FALSE(link.stop_requested());
}
