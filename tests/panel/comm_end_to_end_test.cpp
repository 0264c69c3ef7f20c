// The communication task against the panel emulator over real byte lines, in real time: the
// cable on a pseudo-terminal and a bridge link on an in-memory pipe. The test thread is the
// window thread.
#include <gtest/gtest.h>

#include <algorithm>

#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "link/link_state.h"
#include "link/link_timings.h"
#include "link/link_kind.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fd_transport.h"
#include "support/manual_window_thread.h"
#include "support/panel_emulator.h"
#include "support/pipe_transport.h"
#include "support/pseudo_terminal.h"
#include "support/record_bytes.h"
#include "support/recording_hooks.h"
#include "support/recording_reporter.h"

namespace {

using namespace std::chrono_literals;

// A one-byte request in one 64-byte block, CRC high byte first, then EOT.
std::vector<std::uint8_t> request_block(std::uint8_t code, std::uint8_t crc_high, std::uint8_t crc_low)
{
    std::vector<std::uint8_t> wire = zero_padded({0x19, 0x01, 0xFE, code, 0x1A}, 3 + 64);
    wire.push_back(crc_high);
    wire.push_back(crc_low);
    wire.push_back(0x04);
    return wire;
}

// The first block on the wire (a block refused once under load is sent again behind it).
std::vector<std::uint8_t> first_block(const std::vector<std::uint8_t>& wire)
{
    const std::size_t block = 3 + 64 + 2;
    std::vector<std::uint8_t> out(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(std::min(block, wire.size())));
    if (!wire.empty()) out.push_back(wire.back());   // EOT
    return out;
}

bool contains(const std::vector<std::string>& all, const std::string& one)
{
    return std::find(all.begin(), all.end(), one) != all.end();
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = comm_timings();
        clear_commands();
        load_comm_error_texts();
    }
    void TearDown() override
    {
        if (comm_task) stop_comm_task(true);
        comm_timings() = saved_;
        link_state().bridge_client_connection.clear();
        link_state().set_key_source(nullptr);
        set_link_kind(LinkKind::cable);
        clear_commands();
    }

    RecordingReporter reporter;
    RecordingHooks hooks;
    ManualWindowThread window_thread;
    EventJournal journal;
    FakeCommWindow window{journal};
    CommTimings saved_;
};

TEST_F(EndToEndTest, CableIdentifiesPollsAndRestartsThePanelAtTheClose)
{
    comm_timings().stop_check_interval = 20ms;
    comm_timings().close_settle = 20ms;
    PseudoTerminal pty;
    window.type_port_name(pty.slave_path());
    set_link_kind(LinkKind::direct_lan);   // left over from a LAN link

    open_or_close_cable_link(true);
    PanelEmulator panel(std::make_shared<FdTransport>(pty.master()), {});
    ASSERT_TRUE(window_thread.process_until([&] { return panel.count_of(cmd_status) >= 3; }, 30s));

    const auto requests = panel.requests();
    EXPECT_EQ(first_block(requests[0].wire), request_block(cmd_identify, 0x49, 0xAB));   // plain, not enciphered
    EXPECT_EQ(first_block(requests[1].wire), request_block(cmd_status, 0xB7, 0xC8));
    const std::uint32_t pace = requests[2].tick - requests[1].tick;
    EXPECT_GE(pace, 800u);
    EXPECT_LT(pace, 1600u);
    const auto statuses = reporter.statuses();
    EXPECT_EQ(statuses.front(), "Oczekiwanie na zgłoszenie centrali...");
    EXPECT_TRUE(contains(statuses, "Jest połączenie z centralą"));
    EXPECT_EQ(hooks.events, std::vector<std::string>{"identity 0102030405060708 | Program: 2.3 | Sprzęt : 1.0"});

    reporter.clear();
    open_or_close_cable_link(true);

    ASSERT_EQ(panel.count_of(cmd_restart_panel), 1u);
    const auto after = panel.requests();
    const auto restart = std::find_if(after.begin(), after.end(),
                                      [](const auto& r) { return r.data[0] == cmd_restart_panel; });
    EXPECT_EQ(first_block(restart->wire), request_block(cmd_restart_panel, 0x57, 0x49));
    EXPECT_EQ(reporter.statuses().front(), "Trwa zamykanie połączenia z centralą ...");
    EXPECT_FALSE(journal.matching("status: Centrala została zrestartowana, czekaj..").empty());
    EXPECT_EQ(reporter.statuses().back(), "Połączenie zamknięte");
    EXPECT_EQ(journal.texts().back(), "cable closed");
    EXPECT_EQ(comm_port, nullptr);
    EXPECT_TRUE(panel.unexpected_codes().empty());
}

// Real time here too: the frame pacing keeps the two sides' 'C' requests from crossing.
TEST_F(EndToEndTest, RemoteLinkWorksAfterAFailedCablePort)
{
    comm_timings().remote_stop_wait = 3s;
    comm_timings().stop_check_interval = 20ms;
    const LinkKey key = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    auto [program_end, panel_end] = PipeTransport::make_pair();
    link_state().bridge_client_connection.fill(program_end);
    link_state().set_key_source([key] { return key; });
    set_link_kind(LinkKind::bridge);
    link_state().port_failed = true;   // left by a cable link whose port failed
    EmulatorSettings bridge;
    bridge.framing = EmulatorFraming::enciphered_frames;
    bridge.key = key;
    PanelEmulator panel(panel_end, bridge);

    start_remote_comm_task();
    EXPECT_EQ(reporter.last_status(), "Jest zgłoszenie centrali, tryb zdalny...");
    ASSERT_TRUE(window_thread.process_until([&] { return panel.count_of(cmd_status) >= 4; }, 30s));

    const auto requests = panel.requests();
    EXPECT_EQ(requests[0].data, std::vector<std::uint8_t>{cmd_identify});
    // Only the link's own frame pacing lies between two polls; a command pause would add 800 ms.
    EXPECT_LT(requests[3].tick - requests[2].tick, 2 * link_timings.frame_pause.count() + 800u);
    EXPECT_TRUE(journal.matching("lost").empty());

    end_remote_comm_task();

    EXPECT_EQ(panel.count_of(cmd_restart_panel), 1u);
    EXPECT_EQ(journal.texts().back(), "remote stopped");
    EXPECT_FALSE(comm_task_running);
}

} // namespace
