// The bridge server against panels that connect in on 127.0.0.1: the handshake's bytes, refused
// peers and the pause, connections turned away, listen start and stop, and the program's end.
// The window is a recording fake; the server's window calls run directly on its threads, except
// where the real task runs and the test thread plays the window thread.
#include <gtest/gtest.h>

#include <thread>

#include "link/link_kind.h"
#include "link/link_state.h"
#include "link/tcp_sockets.h"
#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "platform/texts.h"
#include "remote/bridge_server.h"
#include "support/connecting_panel.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fake_remote_window.h"
#include "support/fd_transport.h"
#include "support/link_fixture.h"
#include "support/loopback_remote_settings.h"
#include "support/manual_window_thread.h"
#include "support/pseudo_terminal.h"
#include "support/recording_reporter.h"
#include "support/scripted_random_source.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using Outcome = ConnectingPanel::Outcome;
using Answer = ConnectingPanelScript::Answer;

// The challenge that right peers and most refused peers are expected to receive. Its first four
// bytes equal the four that random_bytes_for repeats, so every handshake fed by the scripted
// source should produce this same challenge.
const PeerBytes golden_challenge = {0xD4, 0xC3, 0xB2, 0xA1, 0x00, 0x00, 0x00, 0x00};

// Supplies four scripted bytes for each handshake. For example, random_bytes_for(50) gives 200
// bytes, which covers the handshakes a fixture's tests make before the source runs out.
std::vector<std::uint8_t> random_bytes_for(int handshakes)
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < handshakes; ++i) out.insert(out.end(), {0xD4, 0xC3, 0xB2, 0xA1});
    return out;
}

// Builds a right panel by default: it holds golden_link_key and waits 5 s. Refused cases take this
// script and change its answer, identifier or identifier_bytes.
ConnectingPanelScript peer(Answer answer = Answer::right)
{
    ConnectingPanelScript s;
    s.answer = answer;
    s.key = golden_link_key;
    s.patience = 5s;
    return s;
}

class BridgeServerTest : public ::testing::Test {
protected:
    // Each test starts with a server built from the default timings. A test that changes timings
    // or pause must call make_server again to replace it.
    void SetUp() override { make_server(); }
    void TearDown() override
    {
        // Stopping for exit comes before destroying the server so its threads end first. The
        // shared link state is then cleared and the link kind returned to cable, so the next test
        // starts idle.
        stop_bridge_server_for_exit();
        bridge_server.reset();
        link_state().bridge_server_connection.clear();
        set_link_kind(LinkKind::cable);
    }

    void make_server()
    {
        // A short read timeout makes a silent or slow peer refused within about 300 ms rather than
        // holding the connection.
        timings.server_read_timeout = 300ms;
        // The pause is copied here, so setting pause after make_server has no effect until
        // make_server runs again.
        timings.failed_handshake_pause = pause;
        timings.hang_up_check = 20ms;
        bridge_server = std::make_unique<TCPBridgeServer>(settings.remote(), timings, bridge_server_engine_events());
    }
    // Listens on a free port of 127.0.0.1.
    int start()
    {
        // A fresh free port on each call, so a port left in use by an earlier test or case is not
        // reused.
        const int port = free_loopback_port();
        bridge_listen_start(port);
        EXPECT_TRUE(bridge_server_listening());
        return port;
    }
    // A right peer, tried until it is let in (refused meanwhile during a pause).
    std::unique_ptr<ConnectingPanel> linked_peer(int port)
    {
        // A peer refused during the pause is closed, so the loop makes a new panel every 50 ms
        // until one links or 15 s pass.
        std::unique_ptr<ConnectingPanel> p;
        const auto deadline = SteadyClock::now() + 15s;
        do {
            p = std::make_unique<ConnectingPanel>(port, peer());
            if (p->wait_outcome() == Outcome::linked) return p;
            std::this_thread::sleep_for(50ms);
        } while (SteadyClock::now() < deadline);
        ADD_FAILURE() << "no right peer was let in";
        // On failure the last refused panel is still returned, so callers can read its outcome
        // without null checks.
        return p;
    }
    // True while either the remote mode or the server-side link flag is still set; tests wait for
    // it to become false before the next link.
    bool link_flags() const { return remote_mode || link_state().remote_link_server; }

    LoopbackRemoteSettings settings;
    RecordingReporter reporter;
    FakeRemoteWindow window;
    // Scripted so that every challenge is golden_challenge. The failing-random case replaces it
    // with a fresh source afterward.
    std::unique_ptr<ScriptedRandomSource> random = std::make_unique<ScriptedRandomSource>(random_bytes_for(50));
    // Read only by make_server; tests that need a longer pause set this and rebuild the server.
    std::chrono::milliseconds pause = 300ms;
    RemoteTimings timings;
};

} // namespace

TEST_F(BridgeServerTest, ListenStartTextsFollowThePort)
{
    // Port 8081 gets its own second status with no port suffix. Any other port, 8085 here, appends
    // ":port" and gets the five statuses listed.
    const ListenStartTexts sms_port = listen_start_texts(8081);
    EXPECT_EQ(sms_port.message, "Uruchomiono nasłuch na porcie 8081");
    EXPECT_EQ(sms_port.statuses.at(1), "Wyślij do centrali sms o treści: [kod] connect xxx.xxx.xxx.xxx");
    const ListenStartTexts other = listen_start_texts(8085);
    EXPECT_EQ(other.statuses,
              (std::vector<std::string>{"Wymagany jest stały adres IP",
                                        "Wyślij do centrali sms o treści: [kod] connect xxx.xxx.xxx.xxx:8085",
                                        "xxx.xxx.xxx.xxx adres IP serwera ", "[kod] - kod serwisowy",
                                        "Oczekiwanie na połączenie centrali ..."}));

    // Starting adds exactly one message that does not clear, the statuses equal listen_start_texts
    // for the chosen port, and the cable button is disabled while the server listens.
    const int port = start();
    ASSERT_EQ(reporter.messages().size(), 1u);
    EXPECT_EQ(reporter.messages()[0].caption, "Połączenie zdalne");
    EXPECT_EQ(reporter.messages()[0].line, "Uruchomiono nasłuch na porcie " + std::to_string(port));
    EXPECT_FALSE(reporter.messages()[0].clear);
    EXPECT_EQ(reporter.statuses(), listen_start_texts(port).statuses);
    EXPECT_FALSE(window.cable_button_enabled());
}

TEST_F(BridgeServerTest, RightPeerGetsTheChallengeAndOkThenItsLeavingEndsTheLink)
{
    const int port = start();
    reporter.clear();
    auto panel = std::make_unique<ConnectingPanel>(port, peer());

    ASSERT_EQ(panel->wait_outcome(), Outcome::linked);
    // A right peer receives the challenge followed by three more bytes and nothing else.
    PeerBytes expected = golden_challenge;
    expected.insert(expected.end(), {0x4F, 0x4B, 0x0A});
    EXPECT_EQ(panel->received(), expected);
    // The task is started from the server's thread, so the test polls instead of checking at once.
    ASSERT_TRUE(eventually([&] { return window.count("run task") == 1; }));
    EXPECT_TRUE(remote_mode);
    EXPECT_TRUE(link_state().remote_link_server);
    EXPECT_FALSE(link_state().remote_link_client);
    // The link state holds the same connection object that the server reports as current.
    EXPECT_EQ(link_state().bridge_server_connection.get(), bridge_server->current_connection());
    EXPECT_EQ(reporter.statuses(), std::vector<std::string>{"Połączenie zostało zaakceptowane "});
    EXPECT_EQ(reporter.info_beeps(), 1);
    EXPECT_EQ(reporter.error_beeps(), 0);

    window.clear();
    // The panel's hang-up is seen by the server, which stops the task, hides the indicators and
    // re-enables the cable button, in that order.
    panel->hang_up();
    ASSERT_TRUE(eventually([&] { return !link_flags() && window.count("cable enabled") == 1; }));
    EXPECT_EQ(window.events(), (std::vector<std::string>{"stop task", "indicators hidden", "cable enabled"}));
    EXPECT_EQ(link_state().bridge_server_connection.get(), nullptr);
    EXPECT_TRUE(bridge_server_listening());
    // The server keeps listening after a link ends, so a second right peer can still link.
    EXPECT_EQ(linked_peer(port)->outcome(), Outcome::linked) << "the next panel can connect";
}

TEST_F(BridgeServerTest, RefusedPeersGetTheChallengeAtMostAndNeverReachTheTask)
{
    struct RefusedCase {
        const char* name;
        ConnectingPanelScript script;
        // When set, the random source fails before this peer connects, so the server cannot make a
        // challenge.
        bool failing_random;
        // Whether the refused peer got the challenge before being closed, or nothing at all.
        bool challenge_sent;
    };
    ConnectingPanelScript other_identity = peer();
    // Its identifier differs from the expected one, but it answers its own challenge rightly, so
    // only the identity check refuses it.
    other_identity.identifier = "0102030405060709";   // its own answer is right
    ConnectingPanelScript fifteen_bytes = peer(Answer::none);
    // Fifteen identifier bytes, like none at all, leave the peer without a challenge once the read
    // times out.
    fifteen_bytes.identifier_bytes = 15;
    ConnectingPanelScript silent = peer(Answer::none);
    silent.identifier_bytes = 0;
    const RefusedCase cases[] = {
        {"other identity", other_identity, false, true},
        {"wrong answer", peer(Answer::wrong), false, true},
        {"identifier then close", peer(Answer::close_after_identifier), false, true},
        {"no answer", peer(Answer::none), false, true},
        {"silence", silent, false, false},
        {"15 bytes then silence", fifteen_bytes, false, false},
        {"failing random source", peer(), true, false},
    };
    const int port = start();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Once set, the failure lasts until the source is replaced further down.
        if (c.failing_random) random->fail_from_now_on();
        reporter.clear();
        window.clear();

        ConnectingPanel refused(port, c.script);
        EXPECT_EQ(refused.wait_outcome(), Outcome::closed);
        EXPECT_EQ(refused.received(), c.challenge_sent ? golden_challenge : PeerBytes{});
        EXPECT_TRUE(eventually([&] { return reporter.error_beeps() == 1; }));
        // Every refusal, whatever its cause, gives the same single status and one error beep.
        EXPECT_EQ(reporter.statuses(), std::vector<std::string>{"Połączenie zostało odrzucone , niezgodne ID centrali !"});
        EXPECT_FALSE(link_flags());
        EXPECT_EQ(link_state().bridge_server_connection.get(), nullptr);
        EXPECT_EQ(window.count("run task"), 0);
        // A refused peer never starts the task, so the window is never asked to re-enable the
        // cable button.
        EXPECT_EQ(window.count("cable enabled"), 0) << "a refused peer leaves open_comm as it was";
        EXPECT_TRUE(bridge_server_listening());

        if (c.failing_random) {
            // The failing source is replaced by a working one so the right peer below can get a
            // challenge.
            random.reset();
            random = std::make_unique<ScriptedRandomSource>(random_bytes_for(50));
        }
        // After each refusal a right peer must get in (after the pause) and hang up. This shows
        // the server recovered, and the next case starts with no link.
        auto next = linked_peer(port);
        EXPECT_EQ(next->outcome(), Outcome::linked);
        next->hang_up();
        EXPECT_TRUE(eventually([&] { return !link_flags() && window.count("cable enabled") == 1; }));
    }
}

TEST_F(BridgeServerTest, ASecondConnectionWhileOneIsHeldIsClosedWithNothingWritten)
{
    // A long read timeout keeps the silent peer's handshake open for the whole test, so the server
    // is certainly busy when the second peer comes.
    timings.server_read_timeout = 3000ms;
    make_server();
    const int port = start();
    ConnectingPanel slow(port, [] {
        ConnectingPanelScript s = peer(Answer::none);
        s.identifier_bytes = 0;   // holds the server's one connection in the handshake
        return s;
    }());
    // Waits until the server has taken the silent peer as its one connection before the second
    // peer connects.
    ASSERT_TRUE(eventually([&] { return bridge_server->current_connection() != nullptr; }));

    ConnectingPanel second(port, peer());
    EXPECT_EQ(second.wait_outcome(), Outcome::closed);
    EXPECT_TRUE(second.received().empty());
    // The five statuses are the ones from start; the turned-away second peer adds none.
    EXPECT_TRUE(reporter.statuses().size() == 5u) << "only the start's texts";
}

TEST_F(BridgeServerTest, APeerDuringAClientLinkIsClosedUnreadAndChangesNothing)
{
    const int port = start();
    reporter.clear();
    window.clear();
    // Switching the link kind to bridge leaves remote_mode and remote_link_client set, the state a
    // client link has. The asserts below check that the intruder changes none of it.
    set_link_kind(LinkKind::bridge);

    ConnectingPanel intruder(port, peer());
    EXPECT_EQ(intruder.wait_outcome(), Outcome::closed);
    EXPECT_TRUE(intruder.received().empty());
    EXPECT_TRUE(remote_mode);
    EXPECT_TRUE(link_state().remote_link_client);
    EXPECT_FALSE(link_state().remote_link_server);
    EXPECT_TRUE(reporter.statuses().empty());
    EXPECT_EQ(reporter.error_beeps() + reporter.info_beeps(), 0);
    EXPECT_TRUE(window.events().empty());
    EXPECT_TRUE(bridge_server_listening());
}

TEST_F(BridgeServerTest, APeerDuringACableLinkIsClosedUnreadAndTheCableTaskGoesOn)
{
    // The shared comm timings are changed for speed and restored at the end, so later tests see
    // the defaults.
    const CommTimings saved = comm_timings();
    comm_timings().stop_check_interval = 20ms;
    comm_timings().close_settle = 20ms;
    clear_commands();
    load_comm_error_texts();
    ManualWindowThread window_thread;
    EventJournal journal;
    FakeCommWindow comm(journal);
    // The cable link runs over a pseudo terminal, with the panel emulator on its master side.
    PseudoTerminal pty;
    comm.type_port_name(pty.slave_path());
    const int port = start();
    open_or_close_cable_link(true);
    PanelEmulator cable_panel(std::make_shared<FdTransport>(pty.master()), {});
    // The cable task runs on the window thread, which the test thread plays. process_until pumps
    // it until the emulated panel has been polled at least once.
    ASSERT_TRUE(window_thread.process_until([&] { return cable_panel.count_of(cmd_status) >= 1; }, 30s));
    reporter.clear();

    ConnectingPanel intruder(port, peer());
    // The window thread is pumped while the intruder waits, since the server's handling and the
    // cable task both need it.
    ASSERT_TRUE(window_thread.process_until([&] { return intruder.outcome() != Outcome::running; }, 20s));
    EXPECT_EQ(intruder.outcome(), Outcome::closed);
    EXPECT_TRUE(intruder.received().empty());
    EXPECT_FALSE(remote_mode);
    EXPECT_FALSE(link_state().remote_link_server);
    // The cable task must poll again after the intruder was closed, showing it went on untouched.
    const std::size_t polls = cable_panel.count_of(cmd_status);
    EXPECT_TRUE(window_thread.process_until([&] { return cable_panel.count_of(cmd_status) > polls; }, 30s));
    EXPECT_TRUE(reporter.messages().empty());

    open_or_close_cable_link(true);
    stop_bridge_server_for_exit();
    comm_timings() = saved;
}

TEST_F(BridgeServerTest, TheTaskIdentifiesThePanelThatPassed)
{
    const CommTimings saved = comm_timings();
    comm_timings().remote_stop_wait = 500ms;
    comm_timings().stop_check_interval = 20ms;
    clear_commands();
    ManualWindowThread window_thread;
    EventJournal journal;
    FakeCommWindow comm(journal);
    // Brings in the second key the identify step uses, and makes the link key source return
    // golden_link_key.
    GoldenSecondKey second_key;
    link_state().set_key_source([] { return golden_link_key; });
    // The window's run and stop calls now start and end the real remote task, run on the test
    // thread through window_thread.
    window.on_run([] { start_remote_comm_task(); });
    window.on_stop([] { end_remote_comm_task(); });
    const int port = start();

    ConnectingPanel panel(port, peer());
    // Two status polls show the task went past identification into its regular polling.
    ASSERT_TRUE(window_thread.process_until(
        [&] { return panel.panel() && panel.panel()->count_of(cmd_status) >= 2; }, 30s));
    // The first command the task sends to the panel that passed is the identify command.
    EXPECT_EQ(panel.panel()->codes().at(0), cmd_identify);
    EXPECT_TRUE(panel.panel()->unexpected_codes().empty());
    EXPECT_FALSE(journal.matching("identified").empty());

    stop_bridge_server_for_exit();   // the stop ends the link through the disconnect event
    EXPECT_FALSE(comm_task_running);
    EXPECT_FALSE(link_flags());
    // The key source and comm timings are restored so later tests use the defaults.
    link_state().set_key_source(nullptr);
    comm_timings() = saved;
}

TEST_F(BridgeServerTest, ListenStartFailsOnABusyOrInvalidPort)
{
    // The listener holds a port the system chose, so the server's own listen on it fails. Ports 0
    // and 65536 fail as invalid.
    std::unique_ptr<TcpListener> busy = TcpListener::open("127.0.0.1", 0);
    for (const int port : {busy->port(), 0, 65536}) {
        SCOPED_TRACE(port);
        reporter.clear();
        window.clear();
        bridge_listen_start(port);
        EXPECT_FALSE(bridge_server_listening());
        // The error is the second message of the two, with one error beep.
        ASSERT_EQ(reporter.messages().size(), 2u);
        EXPECT_EQ(reporter.messages()[1].caption, "Połączenie zdalne");
        EXPECT_EQ(reporter.messages()[1].line, "Błąd uruchomienia serwera !");
        EXPECT_EQ(reporter.error_beeps(), 1);
        // A failed start leaves the remote image idle and the cable button enabled, as before.
        EXPECT_EQ(window.image(), remote_image_idle);
        EXPECT_TRUE(window.cable_button_enabled());
    }
}

TEST_F(BridgeServerTest, StopWhileListeningOrLinked)
{
    // First half: stopping while only listening reports the port, restores the idle image and the
    // cable button, and closes the listening socket.
    int port = start();
    reporter.clear();
    bridge_listen_stop();
    EXPECT_EQ(reporter.messages().at(0).line, "Zatrzymano nasłuch na porcie " + std::to_string(port));
    EXPECT_FALSE(bridge_server_listening());
    EXPECT_EQ(window.image(), remote_image_idle);
    EXPECT_TRUE(window.cable_button_enabled());
    // A refused loopback connect returns -1, showing the port is no longer open.
    EXPECT_EQ(connect_loopback(port), -1) << "nothing listens";

    // Second half: stopping while a panel is linked.
    port = start();
    auto panel = linked_peer(port);
    reporter.clear();
    window.clear();
    bridge_listen_stop();
    EXPECT_EQ(reporter.messages().at(0).line, "Zamykanie połączenia z centralą ... ");
    // The task ends (the panel restarted) before the connection closes; the disconnect event,
    // which finds remote_mode still set, asks again.
    const auto events = window.events();
    const auto first_stop = std::find(events.begin(), events.end(), "stop task");
    EXPECT_LT(first_stop, std::find(events.begin(), events.end(), "indicators hidden"));
    // The task is asked to stop twice: once by the stop itself and once by the disconnect event
    // that follows.
    EXPECT_EQ(window.count("stop task"), 2);
    EXPECT_FALSE(link_flags());
    EXPECT_FALSE(bridge_server_listening());
    // The listen stop joins the server's threads before it returns.
    EXPECT_TRUE(bridge_server->threads_ended());
    EXPECT_TRUE(eventually([&] { return panel->program_hung_up(); }));
}

// The pause after a refused peer: nothing listens while it lasts, a stop ends it for good.
TEST_F(BridgeServerTest, PauseRefusesConnectionsAndAStopDuringItLeavesNothingListening)
{
    // A 1500 ms pause, set before rebuilding the server, is long enough to observe connections
    // being refused during it.
    pause = 1500ms;
    make_server();
    int port = start();
    ConnectingPanel refused(port, peer(Answer::wrong));
    ASSERT_EQ(refused.wait_outcome(), Outcome::closed);
    const auto refused_at = SteadyClock::now();
    // Right after a refusal the port refuses connections, while the server still reports that it
    // listens.
    EXPECT_EQ(connect_loopback(port), -1) << "refused during the pause";
    EXPECT_TRUE(bridge_server_listening());
    auto next = linked_peer(port);
    // The next right peer gets in only after about the whole pause, allowing 100 ms of timing
    // slack.
    EXPECT_GE(SteadyClock::now() - refused_at, pause - 100ms);
    next->hang_up();
    ASSERT_TRUE(eventually([&] { return !link_flags(); }));
    // Releasing the panel lets the second refusal below start from no link.
    next.reset();

    ConnectingPanel refused_again(port, peer(Answer::wrong));
    ASSERT_EQ(refused_again.wait_outcome(), Outcome::closed);
    // The stop comes right after the refusal, well before the 1500 ms pause ends.
    bridge_listen_stop();   // well within the pause
    EXPECT_FALSE(bridge_server_listening());
    // Waiting twice the pause shows the pause's end does not reopen the port after a stop.
    std::this_thread::sleep_for(2 * pause);
    EXPECT_EQ(connect_loopback(port), -1) << "the stop is not undone by the end of the pause";
    EXPECT_FALSE(bridge_server_listening());
}

TEST_F(BridgeServerTest, ProgramEndJoinsEveryThreadAndClosesEveryDescriptor)
{
    struct EndCase {
        const char* name;
        ConnectingPanelScript script;
        // Whether to wait for the refusal, and with it the start of the pause, before ending.
        bool wait_for_pause;
    };
    ConnectingPanelScript in_handshake = peer(Answer::none);
    in_handshake.identifier_bytes = 0;
    const EndCase cases[] = {
        {"during a handshake", in_handshake, false},
        {"during a link", peer(), false},
        {"during the pause", peer(Answer::wrong), true},
    };
    // Both the read timeout and the pause are 5000 ms, so ending in under 3000 ms shows the end
    // waits for neither.
    timings.server_read_timeout = 5000ms;
    pause = 5000ms;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the server is made, so the check after the scope shows the server and the
        // panel left no descriptor open.
        const int descriptors = open_descriptor_count();
        make_server();
        const int port = start();
        {
            ConnectingPanel panel(port, c.script);
            // The three cases wait for different states: a link, a refusal that starts the pause,
            // or a handshake in progress.
            if (c.script.answer == Answer::right) {
                ASSERT_EQ(panel.wait_outcome(), Outcome::linked);
            } else if (c.wait_for_pause) {
                ASSERT_EQ(panel.wait_outcome(), Outcome::closed);
            } else {
                ASSERT_TRUE(eventually([&] { return bridge_server->current_connection() != nullptr; }));
            }
            const auto start_of_end = SteadyClock::now();
            stop_bridge_server_for_exit();
            EXPECT_LT(SteadyClock::now() - start_of_end, 3000ms) << "no wait for a time-out or the pause";
            EXPECT_TRUE(bridge_server->threads_ended());
            // The server is destroyed inside the scope so that its descriptors and the panel's are
            // all closed before they are counted.
            bridge_server.reset();
            EXPECT_TRUE(eventually([&] { return panel.outcome() != Outcome::running; }));
        }
        EXPECT_FALSE(link_flags());
        EXPECT_EQ(open_descriptor_count(), descriptors);
    }
}
