// The communication task's loop on a message-level fake link and virtual time: identification,
// status polling, pauses, link supervision, the remote give-up and the two commands it carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "image/config_image.h"
#include "image/panel_version.h"
#include "link/link_state.h"
#include "link/link_kind.h"
#include "support/event_journal.h"
#include "support/fake_clock.h"
#include "support/fake_comm_window.h"
#include "support/fake_panel_link.h"
#include "support/recording_hooks.h"
#include "support/recording_reporter.h"

namespace {

// Runs the Komunikacja task body on the test thread against FakePanelLink and FakeClock, and
// judges it only by what lands in the EventJournal, the RecordingReporter, the hooks and the
// globals it writes. The command queue, link kind and port flag are process-wide, so the fixture
// resets them before and after each test. run_task installs a callback that the fake link fires
// after every call. That callback is the only point where a test can look at progress, queue
// commands mid-run or stop the task. Journal ticks are virtual milliseconds, so pauses are
// asserted as exact differences.
constexpr std::uint32_t ten_minutes_ms = 600000;

class CommTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with an empty queue, because the queue is global and a leftover poll or
        // command would change which request goes out first.
        clear_commands();
        // Cable is the default kind; tests that need a remote kind switch it themselves and
        // TearDown restores it.
        set_link_kind(LinkKind::cable);
        link_state().port_failed = false;
        comm_task_running = true;   // as the starters leave it
    }
    void TearDown() override
    {
        clear_commands();
        set_link_kind(LinkKind::cable);
        comm_task_running = false;   // a test whose task never ran must not leave a link "running"
    }

    // Runs the task body on this thread until `done` holds after a link call; a task that does
    // not end within ten virtual minutes is stopped so that a failing test still ends.
    void run_task(Komunikacja& task, const std::function<bool()>& done)
    {
        // The guard measures from this call, so each run gets its own ten-minute budget even when
        // several cases share one fixture.
        const std::uint32_t start = clock.now();
        // The predicate runs on this thread, inside Execute, after every link call. It sees the
        // journal exactly as the task has left it and may queue commands between exchanges.
        // request_stop only asks the loop to end.
        link.after_call = [&] {
            if (done() || clock.now() - start > ten_minutes_ms) task.request_stop();
        };
        task.Execute();
        // Cleared so that later link calls in the same test, such as a second case's run, do not
        // fire a callback that refers to this task and its predicate.
        link.after_call = nullptr;
    }

    // Requests with this code, sent or not.
    std::size_t sends_of(std::uint8_t code) const
    {
        // The trailing colon keeps code 1 from also matching 12 or 13. The prefix counts both the
        // sent and the unsent outcome that follow it.
        return journal.matching("send " + std::to_string(code) + ":").size();
    }

    std::vector<std::string> task_statuses() const
    {
        std::vector<std::string> out;
        // substr(8) strips the eight characters of the "status: " prefix.
        for (const auto& e : journal.matching("status: ")) out.push_back(e.what.substr(8));
        return out;
    }

    FakeClock clock;
    RecordingReporter reporter;
    EventJournal journal;
    // The link and the window write into one journal, so their entries share a single order and
    // tick scale.
    FakePanelLink link{journal};
    FakeCommWindow window{journal};
    // The exact gaps the tests expect (1000 ms start pause, 800 ms cable pace, 2500 ms after a
    // drop) come from these default timings.
    CommTimings timings;
};

// A table whose entry for `code` sends the code byte followed by the queued argument and request,
// and awaits no reply.
CommandTable table_sending(std::int32_t code)
{
    // Starts from the real table, so every other code keeps its normal handling and only one entry
    // is replaced.
    CommandTable table = panel_command_table();
    // With no reply handler, the step ends once the request has gone out, so the next queued
    // request follows at once.
    table.entries[static_cast<std::size_t>(code)].handle_reply = nullptr;
    table.entries[static_cast<std::size_t>(code)].build_request = [](CommandStep& step) {
        step.message[0] = static_cast<std::uint8_t>(step.code);
        step.message[1] = static_cast<std::uint8_t>(step.argument);
        const auto bytes = step.request.view();
        std::copy(bytes.begin(), bytes.end(), step.message.begin() + 2);
        // The length is two header bytes plus the copied request. A 24-byte hub request gives 26,
        // and an empty request gives 2 (code and argument only).
        return 2 + bytes.size();
    };
    return table;
}

TEST_F(CommTaskTest, IdentifiesThenPollsTheStatusAtTheCablePace)
{
    const std::uint32_t start = clock.now();
    RecordingHooks hooks;
    config_image.data[100] = 0x55;   // from an earlier read
    Komunikacja task(link, window, timings);
    // Three polls give two gaps for measuring the cable pace.
    run_task(task, [&] { return sends_of(cmd_status) == 3; });

    const auto entries = journal.entries();
    ASSERT_GE(entries.size(), 6u);
    // The first purge lands only after the start pause. Identification then purges again before
    // sending its request.
    EXPECT_EQ(entries[0].what, "purge");
    EXPECT_EQ(entries[0].tick, start + 1000);   // the start pause
    EXPECT_EQ(entries[1].what, "purge");        // identification purges again
    EXPECT_EQ(entries[2].what, "send 1: sent");
    EXPECT_EQ(entries[3].what, "receive 1: 12");
    EXPECT_EQ(entries[4].what, "identified");
    // The identify request is the bare code byte, with no argument.
    EXPECT_EQ(link.requests()[0].bytes, std::vector<std::uint8_t>{cmd_identify});

    const auto polls = journal.matching("send 36:");
    ASSERT_EQ(polls.size(), 3u);
    // The first poll goes out at the very tick of identification, with no pause between them.
    EXPECT_EQ(polls[0].tick, entries[4].tick);
    EXPECT_EQ(polls[1].tick - polls[0].tick, 800u);
    EXPECT_EQ(polls[2].tick - polls[1].tick, 800u);
    EXPECT_EQ(link.requests()[1].bytes, std::vector<std::uint8_t>{cmd_status});

    // Only one status text reaches the reporter over three polls, so the polls do not repeat it.
    EXPECT_EQ(reporter.statuses(), std::vector<std::string>{"Jest połączenie z centralą"});
    // Identification gives two info beeps; the restart test adds to this same count.
    EXPECT_EQ(reporter.info_beeps(), 2);
    // These values are what the fake link's default identify reply carries.
    EXPECT_EQ(board_id, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(panel_software_version, 23);
    EXPECT_EQ(panel_hardware_version, 10);
    // The image is zeroed with a fresh header carrying the panel's versions and format.
    const auto* image = reinterpret_cast<const std::uint8_t*>(&config_image);
    // 0x17 and 0x0A are the software version 23 and the hardware version 10 checked above.
    EXPECT_EQ((std::vector<std::uint8_t>(image, image + 6)),
              (std::vector<std::uint8_t>{0xBC, 0xCC, 0x00, 0x00, 0x12, 0x17}));
    EXPECT_EQ(image[9], 0x0A);
    EXPECT_STREQ(config_image.directory[0].label, image_sections()[0].label.data());
    // The byte set to 0x55 before the run must be cleared, so the image is reset rather than kept
    // from an earlier read.
    EXPECT_TRUE(std::all_of(std::begin(config_image.data), std::end(config_image.data),
                            [](std::uint8_t b) { return b == 0; }));
    // Each version is split into two digits (23 becomes 2.3, 10 becomes 1.0), and the board id is
    // written as sixteen hex digits.
    EXPECT_EQ(hooks.events, std::vector<std::string>{"identity 0102030405060708 | Program: 2.3 | Sprzęt : 1.0"});
    EXPECT_FALSE(task.first_frame);   // set by the identification, used up by the first frame
    EXPECT_FALSE(task.connected);     // cleared as the task ends
    EXPECT_FALSE(comm_task_running);
}

TEST_F(CommTaskTest, NewerFormatIsReportedAndTheLinkStaysUp)
{
    link.reply = [](std::uint8_t code, std::span<std::uint8_t> buffer) {
        const int n = FakePanelLink::default_reply(code, buffer);
        // Byte 3 of the identify reply is raised to 19; the image's format version reads it back
        // below.
        if (code == cmd_identify) buffer[3] = 19;
        return n;
    };
    Komunikacja task(link, window, timings);
    // Three status requests show that polling goes on after the warning.
    run_task(task, [&] { return sends_of(cmd_status) == 3; });

    const auto boxes = reporter.boxes();
    // One box only: the warning is not repeated with each poll.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Wymagana jest wyższa wersja programu LumexaManager v1.9");
    EXPECT_EQ(boxes[0].caption, "Niezgodność wersji oprogramowania.");
    // A newer format warns but never drops the link.
    EXPECT_TRUE(journal.matching("lost").empty());
    EXPECT_EQ(config_image.format_version, 19);
}

// One row per link kind: the gap between status requests, and after how many unsent ones in a row
// the link is declared lost.
struct SupervisionCase {
    const char* name;
    LinkKind kind;
    bool port_fails;            // the first status request raises a serial error
    std::uint32_t pause_ms;     // between two requests
    std::size_t dropped_after;  // unsent requests in a row
};

TEST_F(CommTaskTest, DropsALostLinkByItsKindAndIdentifiesAgain)
{
    const SupervisionCase cases[] = {
        {"cable: the third unsent request", LinkKind::cable, false, 800, 3},
        {"direct LAN: the ninth", LinkKind::direct_lan, false, 800, 9},
        {"bridge: the ninth, no pause", LinkKind::bridge, false, 0, 9},
        {"server: the ninth, no pause", LinkKind::server, false, 0, 9},
        {"cable: a serial error at once", LinkKind::cable, true, 800, 1},
    };
    for (const SupervisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal, the reporter and the link flags are reset per case, because every case
        // shares one fixture and one link.
        journal.clear();
        reporter.clear();
        set_link_kind(c.kind);
        link.failed = false;
        // Identification succeeds and only the polls fail; -1 leaves a request unsent. With
        // port_fails, the first failed poll also marks the link failed, so every later send fails
        // too.
        link.send_outcome = [&](std::uint8_t code) {
            if (link.failed) return -1;
            if (code != cmd_status) return 64;
            link.failed = c.port_fails;
            return -1;
        };

        Komunikacja task(link, window, timings);
        // The run ends once a second identification is attempted, which only follows a drop.
        run_task(task, [&] { return sends_of(cmd_identify) == 2; });

        const auto lost = journal.matching("lost");
        ASSERT_EQ(lost.size(), 1u);
        const auto unsent = journal.matching("send 36: unsent");
        std::size_t unsent_before_drop = 0;
        // Counts the unsent polls at or before the drop tick; each bool adds 0 or 1. On cable, the
        // third unsent poll is followed by the drop, giving 3.
        for (const auto& e : unsent) unsent_before_drop += e.tick <= lost[0].tick;
        EXPECT_EQ(unsent_before_drop, c.dropped_after);
        // Consecutive unsent polls keep the kind's pace: 800 ms apart on cable and direct LAN, and
        // back to back on the bridge and server.
        for (std::size_t i = 1; i < unsent_before_drop; ++i)
            EXPECT_EQ(unsent[i].tick - unsent[i - 1].tick, c.pause_ms);

        const auto no_link = journal.matching("status: Brak aktywnego połączenia z centralą");
        ASSERT_EQ(no_link.size(), 1u);
        // The no-link status follows the drop by exactly 2500 ms.
        EXPECT_EQ(no_link[0].tick - lost[0].tick, 2500u);
        EXPECT_EQ(reporter.error_beeps(), 1);
        const auto identify = journal.matching("send 1:");   // identifying again, at once
        ASSERT_EQ(identify.size(), 2u);
        // Re-identification starts at the same tick as the no-link status, without a further
        // pause.
        EXPECT_EQ(identify[1].tick, no_link[0].tick);
        // Reset so that the next case's identification is not refused by the failure the
        // serial-error case leaves behind.
        link.failed = false;
    }
}

// What a failed identification on the cable shows, depending on whether the port already counted
// as failed.
struct IdentifyFailureCase {
    const char* name;
    bool port_failed;
    std::vector<std::string> statuses;
};

TEST_F(CommTaskTest, WaitsForASilentPanelOnTheCable)
{
    // On a healthy port, each failed try shows the waiting text once; on a failed port, the tries
    // show nothing.
    const IdentifyFailureCase cases[] = {
        {"silent panel", false, std::vector<std::string>(4, "Oczekiwanie na zgłoszenie centrali ...")},
        {"failed port: quietly", true, {}},
    };
    for (const IdentifyFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        link.failed = c.port_failed;
        // Every send fails, so identification never succeeds and the task keeps retrying.
        link.send_outcome = [](std::uint8_t) { return -1; };

        Komunikacja task(link, window, timings);
        // Four tries give four chances for the waiting text and three retry gaps.
        run_task(task, [&] { return sends_of(cmd_identify) == 4; });

        EXPECT_EQ(task_statuses(), c.statuses);
        const auto tries = journal.matching("send 1:");
        ASSERT_EQ(tries.size(), 4u);
        EXPECT_EQ(tries[1].tick - tries[0].tick, 150u);   // 100 after the failure, 50 idle
        EXPECT_TRUE(journal.matching("identified").empty());
    }
    // Cleared after the loop, because the second case leaves the link marked failed.
    link.failed = false;
}

TEST_F(CommTaskTest, RemoteLinkGivesUpAfterTwentyFailedIdentifications)
{
    set_link_kind(LinkKind::bridge);
    // Every send fails, so no identification on the bridge ever succeeds.
    link.send_outcome = [](std::uint8_t) { return -1; };

    Komunikacja task(link, window, timings);
    run_task(task, [] { return false; });   // ends by itself

    std::vector<std::string> expected;
    // Twenty numbered tries plus the final error text make 21 statuses, matching the 21 identify
    // requests counted below.
    for (int i = 1; i <= 20; ++i) expected.push_back("Próba synchronizacji: (" + std::to_string(i) + "/20)");
    expected.push_back("Błąd połączenia, sprawdź klucze TCP/IP lub spróbuj ponownie");
    EXPECT_EQ(task_statuses(), expected);
    EXPECT_EQ(sends_of(cmd_identify), 21u);
    EXPECT_EQ(reporter.error_beeps(), 1);
    const auto texts = journal.texts();
    ASSERT_GE(texts.size(), 2u);
    // The link's end is posted after the blocking give-up call has returned.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string>{"gave up", "link given up"}));
    // The task ended on its own, not through the guard's stop request.
    EXPECT_FALSE(task.stop_requested());
    EXPECT_FALSE(comm_task_running);
}

TEST_F(CommTaskTest, ShortReplyIsNoIdentity)
{
    set_link_kind(LinkKind::bridge);
    int identify_replies = 0;
    link.reply = [&](std::uint8_t code, std::span<std::uint8_t> buffer) {
        // The first identify answer is a four-byte status word, such as a late reply, and must not
        // be read as an identity.
        if (code == cmd_identify && ++identify_replies == 1) {
            const std::array<std::uint8_t, 4> late_status_word = {1, 0, 0, 0};
            std::copy(late_status_word.begin(), late_status_word.end(), buffer.begin());
            return 4;
        }
        return FakePanelLink::default_reply(code, buffer);
    };
    // A marker board id shows whether the short reply overwrote it.
    board_id = {9, 9, 9, 9, 9, 9, 9, 9};
    bool board_kept_after_short_reply = false;

    Komunikacja task(link, window, timings);
    run_task(task, [&] {
        // Checked as the second identify request goes out: after the short reply was rejected and
        // before the full reply arrives.
        if (identify_replies == 1 && sends_of(cmd_identify) == 2)
            board_kept_after_short_reply = board_id == std::array<std::uint8_t, 8>{9, 9, 9, 9, 9, 9, 9, 9};
        return sends_of(cmd_status) == 1;
    });

    EXPECT_TRUE(board_kept_after_short_reply);
    // Then the bridge link's texts around the first status frame.
    EXPECT_EQ(task_statuses(), (std::vector<std::string>{"Próba synchronizacji: (1/20)", "Odczyt statusu centrali ...",
                                                         "Odebrano status centrali"}));
    EXPECT_EQ(journal.matching("identified").size(), 1u);
    // The second, full reply does set the board id.
    EXPECT_EQ(board_id, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(CommTaskTest, ShortStatusFramesNeverDropTheLink)
{
    int frames_handed_on = 0;
    CommandTable table = panel_command_table();
    // Counts the frames that reach the table's hook; a short reply must never get there.
    table.status_frame_received = [&](CommandStep&, std::span<const std::uint8_t>) { ++frames_handed_on; };
    link.reply = [](std::uint8_t code, std::span<std::uint8_t> buffer) {
        // A 500-byte status reply is shorter than a full frame; every other code answers normally.
        return code == cmd_status ? 500 : FakePanelLink::default_reply(code, buffer);
    };

    Komunikacja task(link, window, timings, table);
    // Twelve polls is more than the nine-request limit of the remote kinds, so short frames are
    // not counted the way unsent requests are.
    run_task(task, [&] { return sends_of(cmd_status) == 12; });

    EXPECT_TRUE(journal.matching("lost").empty());
    EXPECT_EQ(frames_handed_on, 0);
}

TEST_F(CommTaskTest, HandsOnACompleteStatusFrame)
{
    std::vector<std::size_t> frame_sizes;
    CommandTable table = panel_command_table();
    table.status_frame_received = [&](CommandStep&, std::span<const std::uint8_t> frame) {
        frame_sizes.push_back(frame.size());
    };
    link.reply = [](std::uint8_t code, std::span<std::uint8_t> buffer) {
        if (code != cmd_status) return FakePanelLink::default_reply(code, buffer);
        // Filling the whole offered buffer makes the reply exactly one full status frame long.
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0x5A});
        return static_cast<int>(buffer.size());
    };

    Komunikacja task(link, window, timings, table);
    run_task(task, [&] { return sends_of(cmd_status) == 2; });

    EXPECT_EQ(frame_sizes, (std::vector<std::size_t>{status_frame_size, status_frame_size}));
    ASSERT_EQ(task.last_status_frame().size(), status_frame_size);
    // Index 1099 checks that the stored frame holds the reply's bytes out to its tail.
    EXPECT_EQ(task.last_status_frame()[1099], 0x5A);
}

TEST_F(CommTaskTest, RequestOfLengthZeroIsNotSentNorCounted)
{
    CommandTable table = panel_command_table();
    // An empty entry has no builder, so each of these steps builds zero bytes.
    table.entries[cmd_set_clock] = {};   // builds nothing
    Komunikacja task(link, window, timings, table);
    bool queued = false;
    run_task(task, [&] {
        if (!queued && sends_of(cmd_status) == 1) {
            // Queued from inside the first poll's exchange, so all four wait ahead of the next
            // poll.
            for (int i = 0; i < 4; ++i) queue_command(cmd_set_clock, 0);
            queued = true;
        }
        return sends_of(cmd_status) == 3;
    });

    // A zero-length request is never handed to the link. It counts as neither sent nor unsent, so
    // it can never lead to a drop.
    EXPECT_EQ(sends_of(cmd_set_clock), 0u);
    EXPECT_TRUE(journal.matching("lost").empty());
    const auto polls = journal.matching("send 36:");
    // Four empty commands, each with its pause, then the poll queued behind them.
    EXPECT_EQ(polls[1].tick - polls[0].tick, 5 * 800u);
}

// How the reply to a restart request is judged, and what each kind of reply shows.
struct RestartCase {
    const char* name;
    std::function<int(std::span<std::uint8_t>)> answer;
    std::vector<std::string> statuses;
    int info_beeps;
};

TEST_F(CommTaskTest, RestartIsConfirmedByStatusWordOne)
{
    auto word = [](std::int32_t value) {
        return [value](std::span<std::uint8_t> buffer) {
            // Writes the 32-bit value in host byte order as a four-byte reply.
            std::memcpy(buffer.data(), &value, 4);
            return 4;
        };
    };
    // Only a four-byte reply holding 1 confirms the restart. Any other value, a three-byte
    // message, or silence all pass without a status text or beep.
    const RestartCase cases[] = {
        {"status word 1", word(1), {"Centrala została zrestartowana, czekaj.."}, 1},
        {"status word 2", word(2), {}, 0},
        {"a 3-byte message is no status word", [](std::span<std::uint8_t>) { return 3; }, {}, 0},
        {"silent panel", [](std::span<std::uint8_t>) { return -1; }, {}, 0},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        reporter.clear();
        link.reply = [&](std::uint8_t code, std::span<std::uint8_t> buffer) {
            return code == cmd_restart_panel ? c.answer(buffer) : FakePanelLink::default_reply(code, buffer);
        };

        Komunikacja task(link, window, timings);
        bool queued = false;
        run_task(task, [&] {
            if (!queued && sends_of(cmd_status) == 1) {
                queue_command(cmd_restart_panel, 0);
                queued = true;
            }
            return sends_of(cmd_status) == 2;
        });

        // Request 0 is identify, 1 is the first poll and 2 is the queued restart.
        EXPECT_EQ(link.requests()[2].bytes, std::vector<std::uint8_t>{cmd_restart_panel});
        EXPECT_EQ(task_statuses(), c.statuses);
        EXPECT_EQ(reporter.info_beeps(), 2 + c.info_beeps);   // two for the identification
        EXPECT_TRUE(journal.matching("lost").empty());
    }
}

TEST_F(CommTaskTest, PanelQuietAfterARestartIsIdentifiedAgain)
{
    int quiet_sends = 0;
    link.send_outcome = [&](std::uint8_t code) {
        // After the restart request is answered, the next three sends fail, as a rebooting panel
        // would leave them; later sends succeed again.
        if (code == cmd_restart_panel) quiet_sends = 3;   // answered, then the panel reboots
        else if (quiet_sends > 0 && quiet_sends--) return -1;
        return 64;
    };
    Komunikacja task(link, window, timings);
    bool queued = false;
    run_task(task, [&] {
        if (!queued && sends_of(cmd_status) == 1) {
            queue_command(cmd_restart_panel, 0);
            queued = true;
        }
        return journal.matching("identified").size() == 2;
    });

    EXPECT_FALSE(journal.matching("status: Centrala została zrestartowana, czekaj..").empty());
    // Three unsent polls reach the cable limit, so the link drops and the task identifies again.
    EXPECT_EQ(journal.matching("send 36: unsent").size(), 3u);
    const auto lost = journal.matching("lost");
    const auto no_link = journal.matching("status: Brak aktywnego połączenia z centralą");
    ASSERT_EQ(lost.size(), 1u);
    ASSERT_EQ(no_link.size(), 1u);
    EXPECT_EQ(no_link[0].tick - lost[0].tick, 2500u);
    EXPECT_GE(journal.matching("identified")[1].tick, no_link[0].tick);
}

TEST(AwaitStatus, GivesUpOnceMoreThanItsSecondsHavePassed)
{
    FakeClock clock;
    EventJournal journal;
    FakePanelLink link(journal);
    FakeCommWindow window(journal);
    // A plain test with its own fakes; it calls await_status directly, without running the task
    // loop.
    Komunikacja task(link, window, CommTimings{});
    std::array<std::uint8_t, 200> message{};
    // A step for the restart code with argument 0, an empty request and a 200-byte message buffer.
    CommandStep step{task, link, cmd_restart_panel, 0, {}, message};

    int tries = 0;
    link.reply = [&](std::uint8_t, std::span<std::uint8_t>) { return -1; };
    link.after_call = [&] { ++tries; };
    const std::uint32_t start = clock.now();
    // Sent directly so that the wait starts on a restart already sent; the counter is then zeroed
    // to count only the reads made while waiting.
    link.send(std::array<std::uint8_t, 1>{cmd_restart_panel});
    tries = 0;
    // With 2 seconds, reading goes on while no more than 2000 ms have passed. The try at 2001 ms
    // is past the limit, and the call returns -1.
    EXPECT_EQ(await_status(step, 2), -1);
    EXPECT_EQ(clock.now() - start, 2001u);   // 1 ms after each failed try
    // One read at 0 ms and one after each elapsed millisecond up to 2000 makes 2001 tries.
    EXPECT_EQ(tries, 2001);
}

TEST_F(CommTaskTest, StatusPollsNeverPileUpBehindCommands)
{
    // Set-clock entries carry their argument and await no reply, so each exchange is a single
    // request.
    Komunikacja task(link, window, timings, table_sending(cmd_set_clock));
    int queued = 0;
    int most_polls_waiting = 0;
    int looks_with_commands_waiting = 0;
    run_task(task, [&] {
        // Two commands for each poll that goes out, while the task is inside its exchange, so a
        // poll is queued again behind a command that still waits.
        if (sends_of(cmd_status) * 2 > static_cast<std::size_t>(queued) && queued < 20) {
            // After the first poll, 1*2 > 0 queues arguments 0 and 1; after the second, 4 > 2
            // queues 2 and 3; this goes on until twenty are queued.
            queue_command(cmd_set_clock, queued++);
            queue_command(cmd_set_clock, queued++);
        }
        const int polls = queued_count_of(cmd_status);
        // A look counts only when a poll waits alongside at least one other command.
        if (command_count() > polls && polls > 0) {
            ++looks_with_commands_waiting;
            most_polls_waiting = std::max(most_polls_waiting, polls);
        }
        return sends_of(cmd_set_clock) == 20;
    });
    EXPECT_GE(looks_with_commands_waiting, 10) << "a poll waited behind commands";
    // Never more than one poll waits, however many commands stand ahead of it.
    EXPECT_EQ(most_polls_waiting, 1);

    // Expected wire order: identify, then for each cycle one poll followed by the two set-clock
    // commands queued during it, with arguments 0 through 19.
    std::vector<std::vector<std::uint8_t>> expected = {{cmd_identify}};
    for (std::uint8_t i = 0; i < 20; i += 2) {
        expected.push_back({cmd_status});
        expected.push_back({cmd_set_clock, i});
        expected.push_back({cmd_set_clock, static_cast<std::uint8_t>(i + 1)});
    }
    std::vector<std::vector<std::uint8_t>> sent;
    for (const auto& r : link.requests()) sent.push_back(r.bytes);
    EXPECT_EQ(sent, expected);
}

TEST_F(CommTaskTest, SendsEachModuleRequestAsItWasQueued)
{
    Komunikacja task(link, window, timings, table_sending(cmd_hub));
    std::array<std::uint8_t, 24> hub_request{};
    bool queued = false;
    run_task(task, [&] {
        if (!queued && sends_of(cmd_status) == 1) {
            hub_request[0] = 5;   // delete sensor 5
            // The queue copies the buffer at this call, so the change below must not reach the
            // first request.
            queue_command(cmd_hub, 0, hub_request);
            hub_request[0] = 2;   // then delete remote 2, from the same buffer
            hub_request[1] = 1;
            queue_command(cmd_hub, 0, hub_request);
            queued = true;
        }
        return sends_of(cmd_hub) == 2;
    });

    const auto requests = link.requests();
    std::vector<std::vector<std::uint8_t>> hub_sent;
    for (const auto& r : requests)
        if (r.bytes[0] == cmd_hub) hub_sent.push_back(r.bytes);
    // Each hub message is the code, argument 0, then the 24 request bytes: 26 bytes in all, with
    // the request starting at index 2.
    std::vector<std::uint8_t> first(26, 0), second(26, 0);
    first[0] = second[0] = cmd_hub;
    first[2] = 5;
    second[2] = 2;
    second[3] = 1;
    EXPECT_EQ(hub_sent, (std::vector<std::vector<std::uint8_t>>{first, second}));
}

TEST_F(CommTaskTest, WindowMethodsDriveTheControls)
{
    Komunikacja task(link, window, timings);
    // Showing either progress bar also resets the shared progress value to zero.
    link_state().transfer_progress.store(40);
    task.ShowReadProgress();
    EXPECT_EQ(link_state().transfer_progress.load(), 0);
    link_state().transfer_progress.store(40);
    task.ShowWriteProgress();
    EXPECT_EQ(link_state().transfer_progress.load(), 0);
    task.HideProgress();
    set_busy_cursor(true);
    task.ShowStatusText("Odczyt");
    // Each window call leaves one text in the journal, in call order.
    EXPECT_EQ(journal.texts(),
              (std::vector<std::string>{"progress green", "progress red", "progress hidden", "status: Odczyt"}));
    // The status text is set to clear itself after 2000 ms.
    EXPECT_EQ(window.status_clear(), std::chrono::milliseconds(2000));
    // Showing the status text is expected to clear the busy cursor set just before it.
    EXPECT_FALSE(reporter.busy_cursor());
}

} // namespace
