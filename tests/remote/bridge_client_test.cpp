// The bridge client against the emulated bridge service on 127.0.0.1: the golden handshake bytes,
// every verdict and failure, the disconnect from another thread, and the link that follows.
#include <gtest/gtest.h>

#include <thread>

#include "image/cipher.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "remote/bridge_client.h"
#include "remote/bridge_handshake.h"
#include "support/bridge_service_emulator.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/link_fixture.h"
#include "support/loopback_remote_settings.h"
#include "support/manual_window_thread.h"
#include "support/recording_reporter.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Sixteen ASCII digit characters. They are sent exactly as written, with no terminator, as the
// record test checks.
const BridgeIdentifier golden_identifier = {'0', '1', '0', '2', '0', '3', '0', '4',
                                            '0', '5', '0', '6', '0', '7', '0', '8'};

PeerBytes text_bytes(std::string_view text) { return PeerBytes(text.begin(), text.end()); }
PeerBytes array_bytes(const BridgeAnswer& a) { return PeerBytes(a.begin(), a.end()); }

// Short connect and read timeouts keep the timeout and silence cases quick. VerdictsAndFailures
// bounds each case at 5000ms.
RemoteTimings short_timings()
{
    RemoteTimings t;
    t.connect_timeout = 300ms;
    t.client_read_timeout = 300ms;
    return t;
}

std::chrono::milliseconds since(SteadyClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

class BridgeClientTest : public ::testing::Test {
protected:
    // The link connection and the link kind are process-wide state. They are reset after each test
    // so no connection or kind carries over into the next test.
    void TearDown() override
    {
        link_state().bridge_client_connection.clear();
        set_link_kind(LinkKind::cable);
    }

    // Each client reads the loopback settings at construction. A settings.set before make_client
    // therefore changes what that client uses, as EmptyHostOrAnUnusableConstantConnectsNowhere
    // does.
    TCPBridgeClient make_client() { return TCPBridgeClient(settings.remote(), short_timings()); }
    BridgeResult connect(TCPBridgeClient& client, int port, std::string host = "127.0.0.1")
    {
        return bridge_connect(client, host, port, golden_identifier);
    }

    LoopbackRemoteSettings settings;
};

} // namespace

TEST(BridgeHandshake, GoldenAnswers)
{
    // E, the identifier under itself and the constant.
    BridgeIdentifier e = golden_identifier;
    crypt_buffer_ex(e, golden_identifier, golden_handshake_constant);
    EXPECT_EQ(array_bytes(e), (PeerBytes{0x9A, 0xF3, 0xAC, 0x60, 0xF2, 0xCC, 0xA8, 0xD0,
                                      0xD7, 0xD8, 0xB7, 0xD1, 0x32, 0x98, 0xA1, 0x5E}));

    const std::array<std::uint8_t, 8> client_challenge = {1, 2, 3, 4, 5, 6, 7, 8};
    // The eight challenge bytes are read little-endian: byte 1 becomes the lowest byte, so 01 02
    // ... 08 gives 0x0807060504030201.
    EXPECT_EQ(challenge_from_bytes(client_challenge), 0x0807060504030201u);
    EXPECT_EQ(array_bytes(bridge_answer(golden_identifier, 0x0807060504030201u, golden_handshake_constant)),
              (PeerBytes{0xDB, 0xD9, 0xD3, 0x7B, 0x71, 0x51, 0x99, 0x93, 0xA4, 0x56, 0xB3, 0xD0, 0xC8, 0x03, 0x3A, 0xEA}));
    EXPECT_EQ(array_bytes(bridge_answer(golden_identifier, 0xA1B2C3D4u, golden_handshake_constant)),
              (PeerBytes{0x57, 0x5D, 0x82, 0xBE, 0x86, 0xF5, 0xFA, 0x91, 0x68, 0xA8, 0x7A, 0xA7, 0xC4, 0x4F, 0xA4, 0x31}));
    BridgeIdentifier other = golden_identifier;
    // Changing only the last identifier character must change the whole answer, not just one byte.
    other[15] = '9';
    EXPECT_EQ(array_bytes(bridge_answer(other, 0xA1B2C3D4u, golden_handshake_constant)),
              (PeerBytes{0xF6, 0x6E, 0x89, 0x7D, 0xC1, 0x93, 0x53, 0x29, 0xB1, 0xC0, 0xAA, 0xB3, 0x25, 0xDA, 0x7A, 0xF0}));
}

TEST(BridgeHandshake, ResultTextsAreLiteral)
{
    EXPECT_EQ(bridge_result_text(BridgeResult::ok), "OK");
    // Plain integer codes map to their texts; 12 and -1 lie outside the table and give an empty
    // string.
    EXPECT_EQ(bridge_result_text(3), "CONNECTION_REFUSE");
    EXPECT_EQ(bridge_result_text(8), "OTHER_OPERATOR_BINDED");
    EXPECT_EQ(bridge_result_text(11), "READ_TIMEOUT");
    EXPECT_EQ(bridge_result_text(12), "");
    EXPECT_EQ(bridge_result_text(-1), "");
}

TEST_F(BridgeClientTest, WritesTheGoldenIdentifierAndAnswerAndRecordsTheServer)
{
    BridgeServiceEmulator service;
    TCPBridgeClient client = make_client();

    ASSERT_EQ(connect(client, service.port()), BridgeResult::ok);

    // Waits until the service has handled connection 0 before its record is read.
    ASSERT_TRUE(service.wait_handled(0));
    const auto record = service.connection_records().at(0);
    PeerBytes expected = text_bytes("0102030405060708");   // 30 31 30 32 ..., no terminator
    const PeerBytes answer = {0xDB, 0xD9, 0xD3, 0x7B, 0x71, 0x51, 0x99, 0x93, 0xA4, 0x56, 0xB3, 0xD0, 0xC8, 0x03, 0x3A, 0xEA};
    expected.insert(expected.end(), answer.begin(), answer.end());
    // The client sends exactly 16 identifier bytes followed by the 16-byte answer, 32 bytes in
    // all. The answer equals the golden answer for challenge 0x0807060504030201, which is also the
    // client's last_challenge.
    EXPECT_EQ(record.received, expected);
    EXPECT_EQ(record.answer_right, true);
    EXPECT_EQ(client.last_challenge(), 0x0807060504030201u);
    EXPECT_EQ(client.current_server(), (TCPBridgeClient::BridgeServer{"127.0.0.1", service.port()}));
    EXPECT_TRUE(bridge_client_connected(client));
    EXPECT_NE(link_state().bridge_client_connection.get(), nullptr);

    // Linked: a second connect sends nothing and makes no connection.
    EXPECT_EQ(connect(client, service.port()), BridgeResult::already_connected);
    // Gives a stray second connection or extra bytes time to reach the service before they are
    // counted.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(service.connections(), 1);
    EXPECT_EQ(service.connection_records().at(0).received.size(), 32u);

    // The service closes the link: no longer connected.
    service.close_connection(0);
    EXPECT_TRUE(eventually([&] { return !bridge_client_connected(client); }));

    bridge_client_disconnect(client);
    EXPECT_FALSE(client.current_server().has_value());
    EXPECT_EQ(link_state().bridge_client_connection.get(), nullptr);
}

TEST_F(BridgeClientTest, VerdictsAndFailures)
{
    struct VerdictCase {
        const char* name;
        BridgeScript script;
        BridgeResult result;
    };
    // Builds a script whose only change is the verdict line the service sends after the handshake.
    const auto verdict = [](std::string line) {
        BridgeScript s;
        s.verdict = std::move(line);
        return s;
    };
    BridgeScript ok_then_close = verdict("OK");
    ok_then_close.close_after_verdict = true;
    BridgeScript close_after_identifier;
    // The service closes after 16 received bytes: the identifier, before any challenge is sent.
    close_after_identifier.close_after_received = 16;
    BridgeScript seven_then_silence;
    seven_then_silence.challenge_bytes = 7;
    BridgeScript seven_then_close = seven_then_silence;
    seven_then_close.close_after_challenge = true;
    BridgeScript trickled;
    trickled.trickle = true;
    BridgeScript silent;
    silent.silent = true;

    // A verdict must be an exact upper-case word ended by LF, with CR LF also accepted. A longer
    // word, a leading blank or lower case gives other_problem. "OK" without LF is not taken as a
    // verdict: it times out if the service goes silent and is refused if it closes.
    // OTHER_OPERATOR_BINDED has a text of its own but maps to other_problem.
    const VerdictCase cases[] = {
        {"OK CR LF", verdict("OK\r\n"), BridgeResult::ok},
        {"LIMIT", verdict("LIMIT\n"), BridgeResult::limit},
        {"LIMITX", verdict("LIMITX\n"), BridgeResult::other_problem},
        {"DEVICE_NOT_FOUND", verdict("DEVICE_NOT_FOUND\n"), BridgeResult::device_not_found},
        {"ALREADY_REGISTERED", verdict("ALREADY_REGISTERED\n"), BridgeResult::already_registered},
        {"NOT_REGISTERED", verdict("NOT_REGISTERED\n"), BridgeResult::not_registered},
        {"NOT_BINDED", verdict("NOT_BINDED\n"), BridgeResult::not_binded},
        {"OTHER_OPERATOR_BINDED", verdict("OTHER_OPERATOR_BINDED\n"), BridgeResult::other_problem},
        {"empty line", verdict("\n"), BridgeResult::other_problem},
        {"ok in small letters", verdict("ok\n"), BridgeResult::other_problem},
        {"blank before OK", verdict(" OK\n"), BridgeResult::other_problem},
        {"300 bytes without LF", verdict(std::string(300, 'A')), BridgeResult::other_problem},
        {"OK then close", ok_then_close, BridgeResult::connection_refuse},
        {"OK then silence", verdict("OK"), BridgeResult::read_timeout},
        {"silent after accept", silent, BridgeResult::read_timeout},
        {"close after the identifier", close_after_identifier, BridgeResult::connection_refuse},
        {"7 challenge bytes, then silence", seven_then_silence, BridgeResult::read_timeout},
        {"7 challenge bytes, then close", seven_then_close, BridgeResult::connection_refuse},
        {"the challenge one byte at a time", trickled, BridgeResult::ok},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeServiceEmulator service;
        service.script_next(c.script);
        TCPBridgeClient client = make_client();
        const auto start = SteadyClock::now();
        EXPECT_EQ(connect(client, service.port()), c.result);
        // With 300ms timeouts, every case, including the timeouts, must end well within 5 seconds.
        EXPECT_LT(since(start), 5000ms);
        // Only an ok verdict leaves the client connected with a recorded server.
        EXPECT_EQ(bridge_client_connected(client), c.result == BridgeResult::ok);
        EXPECT_EQ(client.current_server().has_value(), c.result == BridgeResult::ok);
        if (c.result != BridgeResult::ok) {
            EXPECT_EQ(link_state().bridge_client_connection.get(), nullptr);
        }
        // Disconnects on every case, so the next case starts from a client-free link state.
        bridge_client_disconnect(client);
    }
}

TEST_F(BridgeClientTest, ARefusingVerdictLeavesTheConnectionToTheCaller)
{
    BridgeServiceEmulator service;
    service.script_next([] {
        BridgeScript s;
        s.verdict = "DEVICE_NOT_FOUND\n";
        return s;
    }());
    TCPBridgeClient client = make_client();
    ASSERT_EQ(connect(client, service.port()), BridgeResult::device_not_found);
    // Gives the service time to notice a hang-up, had the client made one on a refusing verdict.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(service.client_hung_up(0));
    bridge_client_disconnect(client);
    EXPECT_TRUE(eventually([&] { return service.client_hung_up(0); }));
}

TEST_F(BridgeClientTest, ConnectFailuresGiveTheirCodes)
{
    BridgeServiceEmulator full(golden_handshake_constant, true);
    TCPBridgeClient client = make_client();
    // Built with true as its second argument, this service lets the connect run into
    // connection_timeout. The same client is then reused against a port with no listener, which is
    // refused.
    EXPECT_EQ(connect(client, full.port()), BridgeResult::connection_timeout);
    EXPECT_EQ(connect(client, free_loopback_port()), BridgeResult::connection_refuse);
    EXPECT_FALSE(bridge_client_connected(client));
}

TEST_F(BridgeClientTest, EmptyHostOrAnUnusableConstantConnectsNowhere)
{
    BridgeServiceEmulator service;
    {
        TCPBridgeClient client = make_client();
        // An empty host is refused without any connection attempt.
        EXPECT_EQ(connect(client, service.port(), ""), BridgeResult::connection_refuse);
    }
    // Each constant is refused before connecting: 15 hex digits after 0x, 18 digits, and a non-hex
    // G as the 16th digit.
    for (const char* constant : {"0x0123456789ABCDE", "0123456789ABCDEF01", "0x0123456789ABCDEG"}) {
        SCOPED_TRACE(constant);
        settings.set("bridge_handshake_constant", constant);
        TCPBridgeClient client = make_client();
        EXPECT_EQ(connect(client, service.port()), BridgeResult::connection_refuse);
    }
    std::this_thread::sleep_for(100ms);
    // No attempt reached the service, so the refusals happened before any connect.
    EXPECT_EQ(service.connections(), 0);
}

TEST_F(BridgeClientTest, DisconnectFromAnotherThreadEndsAWaitAtOnce)
{
    BridgeServiceEmulator service;
    BridgeScript silent;
    silent.silent = true;
    service.set_default_script(silent);
    RemoteTimings patient = short_timings();
    // The read timeout is raised to 20 seconds, so only the disconnect can explain the wait ending
    // within 10 seconds.
    patient.client_read_timeout = 20'000ms;
    TCPBridgeClient client(settings.remote(), patient);

    BridgeResult result = BridgeResult::ok;
    const auto start = SteadyClock::now();
    // result is written by the linker thread and read only after join.
    std::thread linker([&] { result = connect(client, service.port()); });
    ASSERT_TRUE(service.wait_connections(1));
    // Lets the client reach its blocking read after the service has accepted before the disconnect
    // is sent.
    std::this_thread::sleep_for(100ms);
    bridge_client_disconnect(client);
    linker.join();
    EXPECT_EQ(result, BridgeResult::connection_refuse);
    EXPECT_LT(since(start), 10'000ms);
    EXPECT_FALSE(bridge_client_connected(client));
}

// What the remote-link thread does: connect, set the link kind, start the task on the window
// thread; the task identifies the emulated panel and polls it.
TEST_F(BridgeClientTest, TheTaskRunsOnTheLinkInBothFramings)
{
    struct FramingCase {
        const char* name;
        EmulatorFraming framing;
        LinkKind kind;
    };
    for (const FramingCase& c : {FramingCase{"bridge", EmulatorFraming::enciphered_frames, LinkKind::bridge},
                                 FramingCase{"LAN module", EmulatorFraming::enciphered_blocks, LinkKind::direct_lan}}) {
        SCOPED_TRACE(c.name);
        // The timings are shared, so they are saved here and restored at the end of each pass. The
        // stop wait is shortened so that ending the task does not stall the test.
        const CommTimings saved = comm_timings();
        comm_timings().remote_stop_wait = 500ms;
        comm_timings().stop_check_interval = 20ms;
        // The command queue is shared, so leftovers from earlier tests are cleared first.
        clear_commands();
        RecordingReporter reporter;
        ManualWindowThread window_thread;
        EventJournal journal;
        FakeCommWindow window(journal);
        // The link takes the golden key, the same key the emulated panel's script is given, so
        // both sides encipher alike.
        link_state().set_key_source([] { return golden_link_key; });
        GoldenSecondKey second_key;

        BridgeServiceEmulator service;
        BridgeScript script;
        script.framing = c.framing;
        script.key = golden_link_key;
        service.script_next(script);
        TCPBridgeClient client = make_client();
        ASSERT_EQ(connect(client, service.port()), BridgeResult::ok);
        // The link kind is set before the task starts, matching the order the remote-link thread
        // uses.
        set_link_kind(c.kind);
        start_remote_comm_task();

        // Runs the window thread's queued work until the panel has seen two status commands, or
        // for at most 30 seconds.
        ASSERT_TRUE(window_thread.process_until(
            [&] { return service.panel(0) && service.panel(0)->count_of(cmd_status) >= 2; }, 30s));
        EXPECT_EQ(service.panel(0)->codes().at(0), cmd_identify);
        EXPECT_FALSE(journal.matching("identified").empty());
        EXPECT_TRUE(service.panel(0)->unexpected_codes().empty());

        // The task is ended before the disconnect, then the key source, the link kind and the
        // timings are reset for the next pass.
        end_remote_comm_task();
        bridge_client_disconnect(client);
        link_state().set_key_source(nullptr);
        set_link_kind(LinkKind::cable);
        comm_timings() = saved;
    }
}
