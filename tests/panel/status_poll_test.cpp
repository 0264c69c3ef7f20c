// The status poll through the communication task against the panel emulator, in real time: the
// cable on a pseudo-terminal and a bridge link (S-frames) on an in-memory pipe. The emulator
// answers cmd_status from the named states; the test thread is the window thread and the views
// are the recording fake.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "link/comm.h"
#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "link/link_state.h"
#include "link/link_kind.h"
#include "image/section_structures.h"
#include "support/local_time.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fd_transport.h"
#include "support/manual_window_thread.h"
#include "support/panel_emulator.h"
#include "support/pipe_transport.h"
#include "support/pseudo_terminal.h"
#include "support/recording_editor_routines.h"
#include "support/recording_reporter.h"
#include "support/recording_status_views.h"
#include "support/status_states.h"

namespace {

using namespace std::chrono_literals;

// The transport each instantiation runs over: the serial cable, or enciphered S-frames through the
// bridge link.
enum class Transport { cable, sframes };

std::string transport_name(const ::testing::TestParamInfo<Transport>& info)
{
    return info.param == Transport::cable ? "Cable" : "SFrames";
}

// Real time for the link, a fixed calendar time for the memo line's date.
class FixedDateClock final : public Clock {
public:
    // The clock installs itself as the program's clock on construction and removes itself on
    // destruction. Being the fixture's first member, it is built before and destroyed after
    // everything else that may read it.
    FixedDateClock()
    {
        date_ = local_time(2024, 3, 5, 14, 7, 9);
        install_clock(this);
    }
    ~FixedDateClock() override { install_clock(nullptr); }
    std::uint32_t tick_ms() override
    {
        // Steady-clock milliseconds truncated to 32 bits, so the link's timeouts run in real time.
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
    // The wall time never moves, so the date and time in the network monitor line of
    // NetworkMonitorReport are fixed.
    std::chrono::system_clock::time_point wall_time() override { return date_; }

private:
    std::chrono::system_clock::time_point date_;
};

class StatusPollTest : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        // The shortened pauses keep each poll round quick. TearDown restores the saved values so
        // other suites see the defaults.
        saved_ = comm_timings();
        comm_timings().command_pause = 100ms;
        comm_timings().stop_check_interval = 20ms;
        comm_timings().close_settle = 20ms;
        comm_timings().remote_stop_wait = 2s;
        clear_commands();
        load_comm_error_texts();
        // module_table is shared program state that the first frame overwrites, so each test
        // starts from an empty table.
        module_table = ModuleTable{};
    }
    void TearDown() override
    {
        stop();
        comm_timings() = saved_;
        module_table = ModuleTable{};
        // Sets the kept shown frame back to an empty one.
        keep_shown_status_frame(StatusFrame{});
    }

    // Opens the link of the test's transport with the emulator answering `reply`.
    void start(StatusReply reply)
    {
        // The program opens the slave side by its path, and the emulator answers on the master
        // side.
        if (GetParam() == Transport::cable) {
            pty = std::make_unique<PseudoTerminal>();
            window.type_port_name(pty->slave_path());
            set_link_kind(LinkKind::cable);
            open_or_close_cable_link(true);
            panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty->master()), EmulatorSettings{});
            panel->set_status_reply(std::move(reply));
            return;
        }
        // Both ends use the same key, which the emulator uses for its enciphered frames and the
        // program fetches through the key source. The program's pipe end goes into the bridge
        // client slot before the remote task starts.
        const LinkKey key = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
        auto [program_end, panel_end] = PipeTransport::make_pair();
        link_state().bridge_client_connection.fill(program_end);
        link_state().set_key_source([key] { return key; });
        set_link_kind(LinkKind::bridge);
        link_state().port_failed = false;
        EmulatorSettings bridge;
        bridge.framing = EmulatorFraming::enciphered_frames;
        bridge.key = key;
        panel = std::make_unique<PanelEmulator>(panel_end, bridge);
        panel->set_status_reply(std::move(reply));
        // The task starts only after the emulator exists and has its reply, so the first
        // cmd_status is answered.
        start_remote_comm_task();
    }

    void stop()
    {
        // The task is stopped while the emulator and terminal it talks to still exist. Only then
        // are they destroyed and the link settings reset.
        if (comm_task) stop_comm_task(true);
        panel.reset();
        pty.reset();
        link_state().bridge_client_connection.clear();
        link_state().set_key_source(nullptr);
        set_link_kind(LinkKind::cable);
        clear_commands();
    }

    bool frames_shown(std::size_t count, std::chrono::milliseconds limit = 30s)
    {
        // Runs the window thread's queued work until the count is reached or the limit passes, and
        // returns false on timeout.
        return window_thread.process_until([&] { return views.count("ShowMainStatus") >= count; }, limit);
    }
    // Waits for a shown frame whose byte `at` is `value` (a frame of the state switched to).
    bool frame_shown_with(std::size_t at, std::uint8_t value)
    {
        return window_thread.process_until([&] {
            const std::vector<StatusFrame> frames = views.frames();
            // Only the newest frame counts, so an earlier frame from another state cannot satisfy
            // the wait.
            return !frames.empty() && frames.back().bytes[at] == value;
        }, 30s);
    }
    // The views that ran with the last frame shown, after ShowMainStatus.
    std::vector<std::string> views_of_last_frame() const
    {
        const std::vector<std::string> calls = views.calls();
        // The base of a reverse iterator points one past the element found, so the result starts
        // just after the last ShowMainStatus. For [ShowMainStatus, ShowPowerSupplyStatus,
        // ShowKeypadStatus 1] it gives the last two. With no ShowMainStatus, rend().base() is
        // begin and every call is returned.
        const auto last = std::find(calls.rbegin(), calls.rend(), "ShowMainStatus");
        return {last.base(), calls.end()};
    }
    // The too-short reply length used with each transport.
    std::size_t short_length() const { return GetParam() == Transport::cable ? 1000 : 1099; }

    FixedDateClock clock;
    RecordingReporter reporter;
    ManualWindowThread window_thread;
    EventJournal journal;
    FakeCommWindow window{journal};
    RecordingStatusViews views{&journal};
    RecordingEditorRoutines editor;
    std::unique_ptr<PseudoTerminal> pty;
    std::unique_ptr<PanelEmulator> panel;
    CommTimings saved_;
};

TEST_P(StatusPollTest, FirstFrameAfterIdentificationOrReadSetsTheModuleTable)
{
    start(status_reply(StatusState::modules_online));
    ASSERT_TRUE(frames_shown(1));
    // The views in their order, chosen by the frame's module block.
    const std::vector<std::string> calls = views.calls();
    // The first seven calls belong to the first frame. Their order and membership follow the
    // module block of that frame.
    ASSERT_GE(calls.size(), 7u);
    const std::vector<std::string> first(calls.begin(), calls.begin() + 7);
    EXPECT_EQ(first, (std::vector<std::string>{"ShowMainStatus", "ShowRadioReceiverStatus", "ShowPowerSupplyStatus",
                                               "ShowCameraStatus", "ShowKeypadStatus 1", "ShowOutputExpander1",
                                               "ShowInputExpander1"}));
    // Adopted on the window thread before ShowMainStatus ran.
    EXPECT_EQ(views.module_tables().front().entries[1].state, module_state_connected);
    EXPECT_EQ(module_table.entries[11].flags, 0x05);

    panel->set_status_reply(status_reply(StatusState::modules_troubled));
    // 0x40 at byte 69 marks a frame of the modules_troubled state.
    ASSERT_TRUE(frame_shown_with(69, 0x40));
    EXPECT_EQ(module_table.entries[1].state, module_state_connected);   // a later frame leaves it
    EXPECT_EQ(module_table.entries[8].flags, 0x01);
    EXPECT_EQ(views_of_last_frame(),
              (std::vector<std::string>{"ShowPowerSupplyStatus", "ShowKeypadStatus 1", "ShowOutputExpander1"}));

    // Setting the flag makes the next frame adopt its module block again, so the troubled state's
    // entries replace the online ones. Adoption clears the flag afterwards.
    comm_task->first_frame = true;   // what a configuration read leaves behind
    ASSERT_TRUE(window_thread.process_until([&] { return module_table.entries[1].state == module_state_no_connection; }, 30s));
    EXPECT_EQ(module_table.entries[13].state, module_state_no_connection);
    EXPECT_EQ(module_table.entries[8].flags, 0x00);
    EXPECT_FALSE(comm_task->first_frame);
}

TEST_P(StatusPollTest, ShortFrameIsOneFailureAndNoView)
{
    // A zero limit makes the first failure drop the link, and the drop is logged as "lost".
    comm_timings().cable_failure_limit = 0;   // so that the first failure drops the link
    comm_timings().remote_failure_limit = 0;
    start(status_reply(StatusState::quiet, StatusReplyFault::short_frame, short_length()));
    ASSERT_TRUE(window_thread.process_until([&] { return !journal.matching("lost").empty(); }, 30s));
    // Only one poll was sent, so the failed reply was not retried before the link dropped.
    EXPECT_EQ(panel->count_of(cmd_status), 1u);
    EXPECT_EQ(views.count("ShowMainStatus"), 0u);
    EXPECT_TRUE(views.calls().empty());
}

TEST_P(StatusPollTest, OverlongFrame)
{
    comm_timings().cable_failure_limit = 0;
    comm_timings().remote_failure_limit = 0;
    StatusReply overlong = status_reply(StatusState::quiet);
    // One byte beyond the frame's room.
    overlong.frame.resize(status_frame_size + 1);
    start(overlong);
    if (GetParam() == Transport::cable) {
        // Blocks beyond the room are acknowledged and dropped, as any block padding is.
        ASSERT_TRUE(frames_shown(2));
        EXPECT_TRUE(journal.matching("lost").empty());
        return;
    }
    // An S-frame above the room is refused: one failure, no view.
    ASSERT_TRUE(window_thread.process_until([&] { return !journal.matching("lost").empty(); }, 30s));
    EXPECT_EQ(panel->count_of(cmd_status), 1u);
    EXPECT_TRUE(views.calls().empty());
}

TEST_P(StatusPollTest, ShortFrameLeavesTheViewsAndTheLinkAlone)
{
    start(status_reply(StatusState::quiet));
    ASSERT_TRUE(frames_shown(1));
    panel->set_status_reply(status_reply(StatusState::troubles, StatusReplyFault::short_frame, short_length()));
    const std::size_t polls = panel->count_of(cmd_status);
    // Waits three more polls so that several short replies are refused while a good frame is
    // already on show.
    ASSERT_TRUE(window_thread.process_until([&] { return panel->count_of(cmd_status) >= polls + 3; }, 30s));
    panel->set_status_reply(status_reply(StatusState::outputs_on));
    // 0x05 at byte 48, the outputs field, marks a frame of the outputs_on state.
    ASSERT_TRUE(frame_shown_with(48, 0x05));
    // Byte 68 is the first trouble byte. It stays 0, so none of the short troubles frames reached
    // a view.
    for (const StatusFrame& frame : views.frames()) EXPECT_EQ(frame.bytes[68], 0);   // no troubles frame shown
    EXPECT_TRUE(journal.matching("lost").empty());
}

TEST_P(StatusPollTest, NetworkMonitorReport)
{
    struct ReportCase { const char* name; StatusReplyFault fault; std::string line; };
    const ReportCase cases[] = {
        {"a report gives a line", StatusReplyFault::none, " 03/05/24 14:07:09  0, 0260,01 \r\n "},
        {"a missing report gives none", StatusReplyFault::no_report, ""},
        {"a report above 512 bytes gives none", StatusReplyFault::long_report, ""},
    };
    // Each case opens and closes its own link, and the views are cleared so that only this case's
    // frames are checked.
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        views.clear();
        start(status_reply(StatusState::net_monitor, c.fault));
        ASSERT_TRUE(frames_shown(2, 60s));   // the link carries on after the report
        // Every shown frame carries the same text. That is the empty string when the report is
        // missing or over 512 bytes.
        for (const StatusFrame& frame : views.frames()) EXPECT_EQ(frame.net_monitor_text, c.line);
        stop();
    }
}

TEST_P(StatusPollTest, ProgressAndTextsAroundTheFrame)
{
    start(status_reply(StatusState::quiet));
    ASSERT_TRUE(frames_shown(2));
    stop();
    std::vector<std::string> around;
    for (const std::string& what : journal.texts())
        if (what.rfind("progress", 0) == 0 || what.rfind("status: Od", 0) == 0 || what == "view: ShowMainStatus")
            around.push_back(what);
    const auto first = std::find(around.begin(), around.end(), "view: ShowMainStatus");
    ASSERT_NE(first, around.end());
    // For the cable the list ends at the first view. For S-frames it takes the two entries after
    // it: the received text and the hidden progress bar.
    const std::vector<std::string> first_poll(around.begin(), first + 1 + (GetParam() == Transport::cable ? 0 : 2));
    if (GetParam() == Transport::cable) {
        EXPECT_EQ(first_poll, (std::vector<std::string>{"progress hidden", "view: ShowMainStatus"}));
    } else {
        EXPECT_EQ(first_poll, (std::vector<std::string>{"progress green", "status: Odczyt statusu centrali ...",
                                                        "view: ShowMainStatus", "status: Odebrano status centrali",
                                                        "progress hidden"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, StatusPollTest, ::testing::Values(Transport::cable, Transport::sframes),
                         transport_name);

} // namespace
