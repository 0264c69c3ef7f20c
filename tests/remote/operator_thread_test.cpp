// The remote-link thread and the button's client modes with a scripted connector: the statuses,
// waits and progress of the attempts (virtual time), the raise, the link, and a stop at each of
// its waits (real time, shrunk). The test thread plays the window thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "link/link_kind.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/texts.h"
#include "remote/bridge_client.h"
#include "remote/operator_thread.h"
#include "remote/remote_session.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fake_remote_window.h"
#include "support/loopback_remote_settings.h"
#include "support/manual_window_thread.h"
#include "support/recording_reporter.h"
#include "support/scripted_connector.h"

namespace {

using namespace std::chrono_literals;

// Virtual time that records every wait of the thread with the progress at its start; a hook
// may act at a given wait (the n-th, from 0).
class RecordingClock final : public Clock {
public:
    struct Wait {
        std::chrono::milliseconds duration;
        int progress;
    };
    // Installing itself routes every wait of the code under test through this object, and the
    // destructor installs none. A test or loop pass that builds one therefore starts with an empty
    // record and a tick of 1000.
    RecordingClock() { install_clock(this); }
    ~RecordingClock() override { install_clock(nullptr); }

    // Starts at 1000 and moves only by recorded durations, so virtual time advances by exactly
    // what the thread asked to wait.
    std::uint32_t tick_ms() override { return tick_.load(); }
    void sleep(std::chrono::milliseconds duration) override { record(duration); }
    void sleep_until_woken(std::chrono::milliseconds duration, std::condition_variable&, std::unique_lock<std::mutex>&,
                           const std::function<bool()>& woken) override
    {
        // Never blocks. A wait whose wake condition already holds is not recorded. Any other wait
        // is counted in full, as if it ran out, and returns at once.
        if (!woken()) record(duration);
    }
    std::vector<Wait> waits() const
    {
        std::lock_guard l(lock_);
        return waits_;
    }
    std::chrono::milliseconds total() const
    {
        std::chrono::milliseconds sum{0};
        // Sums a copy taken under the lock, so it can be called while the thread still records.
        for (const Wait& w : waits()) sum += w.duration;
        return sum;
    }

private:
    void record(std::chrono::milliseconds duration)
    {
        std::lock_guard l(lock_);
        // Progress is read when the wait begins, so each entry shows how far the bar had moved
        // before that pause.
        waits_.push_back({duration, link_state().transfer_progress.load()});
        // Advanced under the same lock as the record, so tick_ms and waits stay in step. The
        // 32-bit tick wraps on overflow.
        tick_ += static_cast<std::uint32_t>(duration.count());
    }
    mutable std::mutex lock_;
    std::vector<Wait> waits_;
    std::atomic<std::uint32_t> tick_{1000};
};

// The statuses without the repeats that the thread shows after each connect.
std::vector<std::string> without_repeats(const std::vector<std::string>& all)
{
    std::vector<std::string> out;
    // Drops only consecutive duplicates: {a, a, b, a} gives {a, b, a}.
    for (const std::string& s : all)
        if (out.empty() || out.back() != s) out.push_back(s);
    return out;
}

std::string attempt_text(bool lan, const std::string& result, int n)
{
    // For lan=false, result "CONNECTION_REFUSE" and n=3, this gives the text checked in the bridge
    // test. The 20 is fixed, matching the 20 attempts the tests expect.
    return lan ? "Błąd połączenia: " + result + " próba (" + std::to_string(n) + "/20)"
               : "Odpowiedź serwera: " + result + " próba połączenia: (" + std::to_string(n) + "/20)";
}

class OperatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timings are process-wide and tests shrink or lengthen them. They are saved here and
        // restored in TearDown.
        saved_ = remote_timings();
        // The global bridge_client is rebuilt for each test from the loopback settings and the
        // current timings.
        bridge_client = std::make_unique<TCPBridgeClient>(settings.remote(), remote_timings());
        // Clears session globals and progress that an earlier test may have left behind.
        reset_remote_session();
        link_state().transfer_progress.store(0);
        set_link_kind(LinkKind::cable);
    }
    void TearDown() override
    {
        // Released first so that a connect held by add_hold returns before the session is stopped.
        connector.release();
        stop_remote_session_for_exit();
        reset_remote_session();
        bridge_client.reset();
        set_link_kind(LinkKind::cable);
        // Undoes shrink_real_waits and any case's arrange, so the next test starts with the saved
        // timings.
        remote_timings() = saved_;
    }

    RemoteClick click(int mode) const
    {
        RemoteClick c;
        c.chosen_mode = mode;
        // Sixteen characters. The test at 284 shows that fifteen are refused.
        c.board_identity = "0102030405060708";
        c.service_code = "907K";
        c.tcp_key = "0123456789ABCDEF";
        c.tcp_port = 8081;
        return c;
    }
    // Ended and released (at its end notice or by the close).
    bool thread_done() const { return !operator_running && !operator_thread; }
    // Runs work posted to the window thread on this thread until done holds or the limit passes.
    // It returns false on time-out, which the ASSERT_TRUE callers turn into a failure.
    bool process_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
    {
        return window_thread.process_until(done, limit);
    }
    // A thread started directly, as the click would start it in LAN mode.
    std::unique_ptr<OperatorThread> start_thread(bool lan)
    {
        OperatorRequest request;
        request.direct_lan = lan;
        // Copies exactly sixteen characters, without a terminator.
        std::copy_n("0102030405060708", 16, request.identifier.begin());
        // LAN mode carries no service code. The bridge code is the one the SMS instruction shows.
        request.service_code = lan ? "" : "907K";
        request.host = "127.0.0.1";
        request.port = 8882;
        request.timings = remote_timings();
        // Set by hand, as the click would set it. The LAN test at 218 expects the thread to clear
        // it when it ends.
        operator_running = true;
        auto thread = std::make_unique<OperatorThread>(request, connector);
        thread->start();
        return thread;
    }
    void shrink_real_waits()
    {
        // One SMS step and 10 ms pauses keep the real-clock tests short. A case that needs one
        // long wait raises it after this call.
        remote_timings().sms_wait_steps = 1;
        remote_timings().sms_wait_step = 10ms;
        remote_timings().attempt_pause = 10ms;
        remote_timings().last_attempt_pause = 10ms;
        remote_timings().linked_pause = 10ms;
        remote_timings().close_wait_before_stop = 10ms;
        remote_timings().close_wait_after_stop = 10ms;
    }

    RemoteTimings saved_;
    LoopbackRemoteSettings settings;
    RecordingReporter reporter;
    ManualWindowThread window_thread;
    EventJournal journal;
    FakeCommWindow comm{journal};
    FakeRemoteWindow window;
    ScriptedConnector connector;
};

} // namespace

TEST_F(OperatorTest, BridgeModeAgainstARefusingServiceWaitsTheGoldenTimesAndGivesUp)
{
    // Installed before the click, so every wait of the thread is virtual and the 20 attempts
    // finish at once in real time.
    RecordingClock clock;
    remote_connect_click(click(mode_bridge));
    // The click disables the controls and shows the busy image on its own, before any thread work
    // is processed.
    EXPECT_FALSE(window.mode_choice_enabled());
    EXPECT_FALSE(window.cable_button_enabled());
    EXPECT_EQ(window.image(), remote_image_busy);
    ASSERT_TRUE(process_until([&] { return thread_done(); }));

    std::vector<std::string> expected;
    // Nothing is scripted on the connector here, and each of the 20 attempts is expected to report
    // CONNECTION_REFUSE.
    for (int n = 1; n <= 20; ++n) expected.push_back(attempt_text(false, "CONNECTION_REFUSE", n));
    expected.push_back("Centrala nie połączyła się w wyznaczonym czasie, spróbuj ponownie");
    expected.push_back("Rozłączony z TalviBridge");
    // Repeats are dropped because the thread shows a status again after each connect.
    EXPECT_EQ(without_repeats(reporter.statuses()), expected);
    EXPECT_EQ(expected[2], "Odpowiedź serwera: CONNECTION_REFUSE próba połączenia: (3/20)");
    // The SMS instruction, shown again after the first attempt, only on the status line.
    EXPECT_EQ(window.status_lines(), std::vector<std::string>(2, "Wyślij do centrali sms o treści: 907K connect"));
    // The service code appears only on the status line: never in a status, a message or a log
    // line.
    for (const auto& s : reporter.statuses()) EXPECT_EQ(s.find("907K"), std::string::npos);
    for (const auto& m : reporter.messages()) EXPECT_EQ(m.line.find("907K"), std::string::npos);
    for (const auto& l : reporter.log_lines()) EXPECT_EQ(l.find("907K"), std::string::npos);
    // One beep at the final give-up, not one per refused attempt.
    EXPECT_EQ(reporter.error_beeps(), 1);

    const auto waits = clock.waits();
    // 30 waits: nine before the first attempt (progress 1 to 9), one after each of the 20
    // attempts, and one more after the last.
    ASSERT_EQ(waits.size(), 30u);
    // 51 s is the 42 s that the LAN test spends, with the same attempts, plus the 9 s before the
    // first attempt.
    EXPECT_EQ(clock.total(), 51'000ms);
    std::vector<int> progress;
    for (const auto& w : waits) progress.push_back(w.progress);
    std::vector<int> golden = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // After attempt n, progress is 9 + 5n capped at 100. For example n=1 gives 14, n=18 gives 99,
    // and n=19 gives 104, capped to 100.
    for (int n = 1; n <= 20; ++n) golden.push_back(std::min(9 + 5 * n, 100));
    golden.push_back(100);   // the pause after the last attempt
    EXPECT_EQ(progress, golden);
    EXPECT_EQ(connector.connects(), 20);
    EXPECT_EQ(connector.calls().front(), "connect 127.0.0.1:1 0102030405060708");

    EXPECT_FALSE(remote_mode);
    EXPECT_FALSE(link_state().remote_link_client);
    EXPECT_TRUE(window.cable_button_enabled());
    EXPECT_TRUE(window.mode_choice_enabled());
    EXPECT_EQ(window.image(), remote_image_idle);
    // The remaining checks expect every flag and control back at idle once the thread has ended.
    EXPECT_EQ(operator_thread, nullptr) << "joined and released at its end notice";
}

TEST_F(OperatorTest, LanModeAgainstARefusingModuleWaitsTheGoldenTimes)
{
    RecordingClock clock;
    // Only the first connect is scripted. The rest answer as refusals, as status 2 checks.
    connector.add(BridgeResult::device_not_found);
    auto thread = start_thread(true);
    // start_thread bypasses the click, so no global operator_thread is set. The test waits for
    // ended() and joins the thread itself.
    ASSERT_TRUE(process_until([&] { return thread->ended(); }));
    thread->join();

    // The bridge test's 51 s minus its nine pre-attempt steps of 1 s each.
    EXPECT_EQ(clock.total(), 42'000ms);
    const auto statuses = without_repeats(reporter.statuses());
    // 20 attempt statuses and the final disconnect. Unlike the bridge mode, no time-out line is
    // shown.
    ASSERT_EQ(statuses.size(), 21u);
    EXPECT_EQ(statuses[0], "Błąd połączenia: DEVICE_NOT_FOUND próba (1/20)");
    EXPECT_EQ(statuses[1], attempt_text(true, "CONNECTION_REFUSE", 2));
    EXPECT_EQ(statuses.back(), "Rozłączony");
    // LAN mode shows no SMS instruction.
    EXPECT_TRUE(window.status_lines().empty());
    EXPECT_EQ(reporter.error_beeps(), 1);
    EXPECT_FALSE(operator_running);
}

TEST_F(OperatorTest, ARaisedFailureEndsTheThreadWithItsTexts)
{
    // The same raising script runs in both modes. The clock and the reporter are fresh for each
    // pass, while the connector carries over and gets one more raise.
    for (const bool lan : {false, true}) {
        SCOPED_TRACE(lan ? "LAN" : "bridge");
        RecordingClock clock;
        reporter.clear();
        connector.add_raise();
        auto thread = start_thread(lan);
        ASSERT_TRUE(process_until([&] { return thread->ended(); }));
        thread->join();
        // The bridge mode shows an access-problem line before its usual time-out and disconnect
        // lines. LAN mode shows one connection error.
        const std::vector<std::string> expected =
            lan ? std::vector<std::string>{"Błąd połączenia z centralą", "Rozłączony"}
                : std::vector<std::string>{"Problem z dostępem do TalviBridge !",
                                           "Centrala nie połączyła się w wyznaczonym czasie, spróbuj ponownie",
                                           "Rozłączony z TalviBridge"};
        EXPECT_EQ(without_repeats(reporter.statuses()), expected);
        EXPECT_EQ(reporter.error_beeps(), 1);
        EXPECT_FALSE(operator_running);
        // A raised attempt is followed by a disconnect call on the connector.
        EXPECT_EQ(connector.calls().back(), "disconnect");
    }
}

TEST_F(OperatorTest, OkLinksOnceAndTheThreadEnds)
{
    RecordingClock clock;
    // Two refusals of this kind, then a success on the third connect.
    connector.add(BridgeResult::device_not_found, 2);
    connector.add(BridgeResult::ok);
    remote_connect_click(click(mode_bridge));
    ASSERT_TRUE(process_until([&] { return thread_done(); }));

    // Linking starts the task exactly once.
    EXPECT_EQ(window.count("run task"), 1);
    EXPECT_TRUE(remote_mode);
    EXPECT_TRUE(link_state().remote_link_client);
    EXPECT_FALSE(link_state().direct_lan);
    // After the ok, the last connector call is a purge.
    EXPECT_EQ(connector.calls().back(), "purge");
    EXPECT_EQ(without_repeats(reporter.statuses()).back(), "Sparowano z centralą ,próba nawiązania połączenia ");
    // 9 s before the first attempt, 2 s after each of the two failures, and 100 ms after the link.
    EXPECT_EQ(clock.total(), 9000ms + 2 * 2000ms + 100ms);
    EXPECT_EQ(reporter.error_beeps(), 0);
    EXPECT_FALSE(window.mode_choice_enabled()) << "the mode stays fixed while linked";
    EXPECT_EQ(window.image(), remote_image_busy);

    // Pressed again: the close of the link.
    shrink_real_waits();
    // The close finishes before the click returns, so the checks below need no processing.
    remote_connect_click(click(mode_listen));   // the index does not change the running mode
    EXPECT_EQ(reporter.messages().at(0).line, "Zamykanie połączenia z centralą ... ");
    EXPECT_EQ(reporter.messages().back().line, "Połączenie zakończone");
    // The final message asks for the message area to be cleared.
    EXPECT_TRUE(reporter.messages().back().clear);
    EXPECT_EQ(window.count("stop task"), 1);
    EXPECT_EQ(window.count("indicators hidden"), 1);
    EXPECT_FALSE(remote_mode);
    EXPECT_FALSE(link_state().remote_link_client);
    EXPECT_EQ(window.image(), remote_image_idle);
    EXPECT_TRUE(window.mode_choice_enabled());
    EXPECT_TRUE(window.cable_button_enabled());
}

TEST_F(OperatorTest, TooShortAnIdentityStartsNothingInAnyMode)
{
    for (const int mode : {mode_bridge, mode_listen, mode_lan_module}) {
        SCOPED_TRACE(mode);
        reporter.clear();
        window.clear();
        RemoteClick c = click(mode);
        // Fifteen characters, one short.
        c.board_identity = "010203040506070";
        remote_connect_click(c);
        // Refused before any thread starts: one beep and one message without the clear flag.
        EXPECT_EQ(reporter.error_beeps(), 1);
        ASSERT_EQ(reporter.messages().size(), 1u);
        EXPECT_EQ(reporter.messages()[0].caption, "Połączenie zdalne");
        EXPECT_EQ(reporter.messages()[0].line, "Błąd: Niepoprawne/brak ID centrali !");
        EXPECT_FALSE(reporter.messages()[0].clear);
        EXPECT_TRUE(window.events().empty());
        EXPECT_EQ(operator_thread, nullptr);
    }
    // Counted over all three modes together.
    EXPECT_EQ(connector.connects(), 0);
}

// The user's close at each wait of the thread: nothing links afterwards and no further attempt
// is made.
TEST_F(OperatorTest, AStopAtEachWaitLinksNothing)
{
    // arrange lengthens one wait. reached tells when the thread has got to that wait. connects is
    // how many connects happen before the stop. linked_first marks the case where the link had
    // started its task.
    struct StopCase {
        const char* name;
        std::function<void(RemoteTimings&, ScriptedConnector&)> arrange;
        std::function<bool()> reached;
        int connects;
        bool linked_first;
    };
    const StopCase cases[] = {
        {"during the SMS wait",
         [](RemoteTimings& t, ScriptedConnector&) { t.sms_wait_step = 5000ms; },
         [this] { return !window.status_lines().empty(); }, 0, false},
        {"in the pause after a failed attempt",
         [](RemoteTimings& t, ScriptedConnector&) { t.attempt_pause = 5000ms; },
         [this] { return !reporter.statuses().empty(); }, 1, false},
        {"in the pause after the link",
         [](RemoteTimings& t, ScriptedConnector& c) {
             t.linked_pause = 5000ms;
             c.add(BridgeResult::ok);
         },
         [this] { return window.count("run task") == 1; }, 1, true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No RecordingClock here, so the waits are real. Shrinking first also undoes the previous
        // case's 5000 ms wait.
        shrink_real_waits();
        c.arrange(remote_timings(), connector);
        // The connector lives across cases, so connects are compared as a difference.
        const int connects_before = connector.connects();
        reporter.clear();
        window.clear();
        remote_connect_click(click(mode_bridge));
        ASSERT_TRUE(process_until(c.reached));

        const auto start = std::chrono::steady_clock::now();
        // The second click is the close. The checks right after it show the thread is already
        // ended and released when it returns.
        remote_connect_click(click(mode_bridge));
        // The stretched wait is 5000 ms, so returning within 3000 ms shows the stop woke it
        // instead of letting it run out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms) << "the stop ends the wait at once";
        EXPECT_TRUE(thread_done());
        EXPECT_EQ(operator_thread, nullptr);
        EXPECT_EQ(connector.connects() - connects_before, c.connects);
        EXPECT_FALSE(remote_mode);
        EXPECT_FALSE(link_state().remote_link_client);
        // Only the case that linked first had a task to stop.
        EXPECT_EQ(window.count("stop task"), c.linked_first ? 1 : 0);
        EXPECT_EQ(window.image(), remote_image_idle);
        EXPECT_TRUE(window.cable_button_enabled());
        EXPECT_TRUE(window.mode_choice_enabled());
        // A stop by the user gives no beep.
        EXPECT_EQ(reporter.error_beeps(), 0);
    }
}

// An attempt still in flight when the user closes links nothing when it then succeeds,
// and a click while the close waits for it starts nothing.
TEST_F(OperatorTest, AnAttemptInFlightAtTheCloseLinksNothing)
{
    shrink_real_waits();
    // The connect blocks until release and then reports ok. holding() is true while it is blocked.
    connector.add_hold(BridgeResult::ok);
    remote_connect_click(click(mode_bridge));
    ASSERT_TRUE(process_until([&] { return connector.holding(); }));

    // After 200 ms, posts a click to the window thread. After 200 ms more, it releases the held
    // connect.
    std::thread user([&] {
        std::this_thread::sleep_for(200ms);
        post_to_window_thread([&] { remote_connect_click(click(mode_bridge)); });   // during the close's wait
        std::this_thread::sleep_for(200ms);
        connector.release();
    });
    // This close is still waiting for the held attempt when the posted click and the release come.
    remote_connect_click(click(mode_bridge));
    user.join();
    process_until([] { return false; }, 100ms);   // let the posted click run if it had not

    EXPECT_EQ(window.count("run task"), 0);
    // A single connect: neither the posted click nor the close started another thread.
    EXPECT_EQ(connector.connects(), 1);
    // The late ok did not leave the connector connected.
    EXPECT_FALSE(connector.connected());
    EXPECT_FALSE(remote_mode);
    EXPECT_EQ(operator_thread, nullptr);
    EXPECT_EQ(window.image(), remote_image_idle);
    EXPECT_TRUE(window.cable_button_enabled());

    // Once idle, a click starts exactly one thread again. Its held refusal is released and the
    // session closed, so TearDown finds nothing running.
    connector.add_hold(BridgeResult::device_not_found);
    remote_connect_click(click(mode_bridge));
    ASSERT_TRUE(process_until([&] { return connector.holding(); }));
    EXPECT_EQ(connector.connects(), 2) << "exactly one new thread";
    connector.release();
    remote_connect_click(click(mode_bridge));
}
