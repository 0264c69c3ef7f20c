// Opening and closing the link and stopping the task, with the test thread as the window thread,
// a message-level fake link and virtual time.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "link/link_state.h"
#include "link/link_kind.h"
#include "link/panel_link.h"
#include "support/event_journal.h"
#include "support/fake_clock.h"
#include "support/fake_comm_window.h"
#include "support/fake_panel_link.h"
#include "support/manual_window_thread.h"
#include "support/pseudo_terminal.h"
#include "support/recording_reporter.h"

namespace {

// Holds a call of the task until released.
class Hold {
public:
    // Marks the hold as taken and wakes anyone polling `holding()`, then blocks the calling task
    // thread until `release()`; if `release()` came first, it returns at once.
    void wait()
    {
        std::unique_lock l(lock_);
        held_ = true;
        changed_.notify_all();
        changed_.wait(l, [&] { return released_; });
    }
    void release()
    {
        std::lock_guard l(lock_);
        released_ = true;
        changed_.notify_all();
    }
    // True only between a `wait()` and its `release()`, which lets the window thread see that the
    // task is parked.
    bool holding()
    {
        std::lock_guard l(lock_);
        return held_ && !released_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool held_ = false, released_ = false;
};

class CommSessionTest : public ::testing::Test {
protected:
    // Every test starts with an empty queue, a cable link with no failed port and the fake link
    // installed; Porty gets the pseudo-terminal's slave path, so the cable opens a real tty.
    void SetUp() override
    {
        clear_commands();
        set_link_kind(LinkKind::cable);
        link_state().port_failed = false;
        load_comm_error_texts();
        install_panel_link(&link);
        window.type_port_name(pty.slave_path());
    }
    void TearDown() override
    {
        // A task still running is stopped before the fake link is uninstalled.
        if (comm_task) stop_comm_task(true);
        install_panel_link(nullptr);
        set_link_kind(LinkKind::cable);
        clear_commands();
    }

    bool journal_has(const std::string& what) const
    {
        for (const auto& e : journal.entries())
            if (e.what == what) return true;
        return false;
    }
    // Counts the fake link's journal entries for one command code, which is written in decimal;
    // code 3, for example, is counted as "send 3: sent".
    std::size_t sent(std::uint8_t code) const
    {
        return journal.matching("send " + std::to_string(code) + ": sent").size();
    }

    FakeClock clock;
    RecordingReporter reporter;
    ManualWindowThread window_thread;
    // `journal` is declared before `link` and `window`, which take it by reference, so it is built
    // first and destroyed last.
    EventJournal journal;
    FakePanelLink link{journal};
    FakeCommWindow window{journal};
    PseudoTerminal pty;
};

struct OpenFailureCase {
    const char* name;
    std::string port;
    // An index into `comm_error_texts`, whose text the first message line must show.
    int code;
    std::string reason;   // the second line: the device and the system's reason
};

TEST_F(CommSessionTest, PortThatCannotBeOpenedLeavesTheLinkClosed)
{
    // The pid in the name keeps separate test processes from sharing one file.
    const std::filesystem::path regular_file =
        std::filesystem::temp_directory_path() / ("not_a_tty_" + std::to_string(::getpid()));
    std::ofstream(regular_file) << "x";
    const OpenFailureCase cases[] = {
        {"missing port", "/dev/does_not_exist_lumexa", comm_error_open,
         "Urządzenie /dev/does_not_exist_lumexa: nie ma takiego urządzenia"},
        {"empty Porty", "", comm_error_open, "Urządzenie : nie ma takiego urządzenia"},
        {"not a serial device", regular_file.string(), comm_error_get_state,
         "Urządzenie " + regular_file.string() + ": to nie jest port szeregowy"},
    };
    for (const OpenFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        journal.clear();
        window.type_port_name(c.port);

        open_or_close_cable_link(true);

        // A failed open must yield exactly two messages: a captioned one that clears the log and
        // names the error kind, then a plain one giving the device and reason.
        ASSERT_EQ(reporter.messages().size(), 2u);
        EXPECT_EQ(reporter.messages()[0].caption, "Błąd portu szeregowego");
        EXPECT_EQ(reporter.messages()[0].line, "Rodzaj: " + comm_error_texts[static_cast<std::size_t>(c.code)]);
        EXPECT_TRUE(reporter.messages()[0].clear);
        EXPECT_EQ(reporter.messages()[1].caption, "");
        EXPECT_EQ(reporter.messages()[1].line, c.reason);
        EXPECT_FALSE(reporter.messages()[1].clear);
        EXPECT_FALSE(comm_task_running);
        EXPECT_EQ(comm_task, nullptr);
        EXPECT_EQ(comm_port, nullptr);
        EXPECT_EQ(link_state().comm_port.load(), nullptr);
        EXPECT_TRUE(journal.entries().empty());   // Porty stays enabled: no control changed
    }
    std::filesystem::remove(regular_file);
}

TEST_F(CommSessionTest, ClosingRestartsThePanelBeforeThePortCloses)
{
    // Opening the cable must reset a kind left from a LAN link; this is checked through
    // `remote_mode` and `link_state().direct_lan`.
    set_link_kind(LinkKind::direct_lan);   // left over from a LAN link
    open_or_close_cable_link(true);
    EXPECT_FALSE(remote_mode);
    EXPECT_FALSE(link_state().direct_lan);
    EXPECT_EQ(link_state().comm_port.load(), comm_port.get());
    EXPECT_EQ(reporter.last_status(), "Oczekiwanie na zgłoszenie centrali...");
    ASSERT_TRUE(window_thread.process_until([&] { return sent(cmd_status) >= 2; }));

    int presses_during_close = 0;
    // A close button press that arrives while the close is under way must not open or close a
    // second time; the counts of "cable open" and "cable closed" below check this.
    window_thread.add_timer(std::chrono::milliseconds(100), [&] {
        if (presses_during_close++ == 0) open_or_close_cable_link(true);   // a second press
    });
    // The gate's condition is met once exactly one restart has been sent.
    window_thread.set_gate([&] { return sent(cmd_restart_panel) == 1; });
    reporter.clear();
    open_or_close_cable_link(true);

    EXPECT_GT(presses_during_close, 0);
    EXPECT_EQ(sent(cmd_restart_panel), 1u);
    EXPECT_EQ(reporter.statuses(), (std::vector<std::string>{"Trwa zamykanie połączenia z centralą ...",
                                                             "Połączenie zamknięte"}));
    const auto texts = journal.texts();
    const auto at = [&](const std::string& what) { return std::find(texts.begin(), texts.end(), what); };
    // The restart goes out while the port is still open; the indicator stops and the caption is
    // reset before the cable closes.
    EXPECT_LT(at("send 47: sent"), at("indicator stopped"));
    EXPECT_LT(at("indicator stopped"), at("caption: Otwarcie portu COM"));
    EXPECT_LT(at("caption: Otwarcie portu COM"), at("cable closed"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "cable closed"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "cable open"), 1);
    EXPECT_FALSE(comm_task_running);
    EXPECT_EQ(comm_task, nullptr);
    EXPECT_EQ(comm_port, nullptr);
    EXPECT_EQ(link_state().comm_port.load(), nullptr);
    EXPECT_FALSE(reporter.busy_cursor());
}

// A task held in a link call far longer than ten stop checks: the window thread keeps working,
// and nothing the task uses is freed before it has ended.
TEST_F(CommSessionTest, StopWaitsForTheTaskBeforeReleasingThePort)
{
    Hold hold;
    int identify_tries = 0;
    // Every identify try fails, and the second one parks the task thread inside the link call.
    link.reply = [&](std::uint8_t, std::span<std::uint8_t>) {
        if (++identify_tries == 2) hold.wait();
        return -1;
    };
    open_or_close_cable_link(true);

    bool port_kept_while_held = false, nested_stop_returned = false;
    std::uint32_t stop_started = 0;
    std::uint32_t release_at = 0;
    // Once more than 12000 ms of virtual time have passed since the stop began, it notes whether
    // the port and task were still kept, then frees the task; `release_at` makes this happen only
    // once.
    window_thread.add_timer(std::chrono::milliseconds(50), [&] {
        if (!hold.holding() || stop_started == 0) return;
        if (clock.now() - stop_started > 12000 && release_at == 0) {
            port_kept_while_held = comm_port != nullptr && comm_task_running;
            release_at = clock.now();
            hold.release();
        }
    });
    // A nested `stop_comm_task` call made while the first stop is waiting must itself return.
    window_thread.add_timer(std::chrono::milliseconds(11500), [&] {
        if (stop_started == 0 || nested_stop_returned) return;
        stop_comm_task(true);   // the main window closed during the stop
        nested_stop_returned = true;
    });

    ASSERT_TRUE(window_thread.process_until([&] { return hold.holding(); }));
    stop_started = clock.now();
    stop_comm_task(true);

    EXPECT_TRUE(port_kept_while_held);
    EXPECT_TRUE(nested_stop_returned);
    // The release comes only after the 12000 ms threshold, so the stop waited more than 10000 ms
    // without dropping the port.
    EXPECT_GT(release_at - stop_started, 10u * 1000u);
    // The task's status text of its first failed try was shown while the window thread waited.
    EXPECT_FALSE(journal.matching("status: Oczekiwanie na zgłoszenie centrali ...").empty());
    EXPECT_EQ(comm_port, nullptr);
    EXPECT_EQ(comm_task, nullptr);
    EXPECT_FALSE(comm_task_running);
}

struct RemoteStopCase {
    const char* name;
    bool identified;
    bool port_fails;
    // How many restart requests the stop must send.
    std::size_t restarts;
};

TEST_F(CommSessionTest, RemoteStopRestartsOnlyAnIdentifiedPanelOnAWorkingPort)
{
    const RemoteStopCase cases[] = {
        {"identified, port works", true, false, 1},
        {"identified, port failed", true, true, 0},
        {"not identified", false, false, 0},
    };
    for (const RemoteStopCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        reporter.clear();
        link.failed = false;
        // Unidentified, the task would give up after its tries, which cost it no real time: its
        // second try waits until the stop has been asked, so the stop finds it still trying.
        auto second_try = std::make_shared<Hold>();
        int identify_tries = 0;
        // When identification is meant to succeed, every send reports 64 bytes; otherwise identify
        // fails, and its second try blocks.
        link.send_outcome = [&, second_try](std::uint8_t code) {
            if (code != cmd_identify || c.identified) return 64;
            if (++identify_tries == 2) second_try->wait();
            return -1;
        };
        // The hold is captured by shared pointer, so this timer keeps it alive. It releases the
        // parked try only after the stop has been asked for.
        window_thread.add_timer(std::chrono::milliseconds(10), [second_try] {
            if (comm_task && comm_task->stop_requested()) second_try->release();
        });
        set_link_kind(LinkKind::bridge);
        // Set so the test can check that starting the remote task clears it.
        link_state().port_failed = true;   // left by a cable link that failed

        start_remote_comm_task();
        EXPECT_FALSE(link_state().port_failed);
        EXPECT_EQ(reporter.last_status(), "Jest zgłoszenie centrali, tryb zdalny...");
        ASSERT_TRUE(window_thread.process_until([&] { return c.identified ? sent(cmd_status) >= 2 : second_try->holding(); }));
        // The port is made to fail only after identification, so only the stop sees the failure.
        link.failed = c.port_fails;
        // The gate is set only for the case where a restart is expected.
        if (c.restarts > 0) window_thread.set_gate([&] { return sent(cmd_restart_panel) == 1; });

        end_remote_comm_task();

        EXPECT_EQ(sent(cmd_restart_panel), c.restarts);
        EXPECT_EQ(journal.texts().back(), "remote stopped");
        EXPECT_FALSE(comm_task_running);
        EXPECT_EQ(comm_task, nullptr);
    }
    // Reset so later tests and teardown find a working link.
    link.failed = false;
}

} // namespace
