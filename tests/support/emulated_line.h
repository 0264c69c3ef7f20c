// emulated_line.h - the program's link on the panel emulator in virtual time: a fresh
// VirtualTimePipe with the emulator on one end and the program's serial path (link_state()) on
// the other, through a FaultyTransport, and a command stepper on the link layer. The pauses of
// the faulty line and the sleeps of the thread that makes the line (the program's) are pauses on
// the program's end, so virtual time moves only while both sides wait. One command sequence per
// line; the emulator is stopped and the serial path emptied when it ends.
#pragma once
#include <chrono>
#include <memory>
#include <vector>

#include "link/link_state.h"
#include "link/panel_link.h"
#include "support/command_stepper.h"
#include "support/fake_clock.h"
#include "support/faulty_transport.h"
#include "support/panel_emulator.h"
#include "support/virtual_time_pipe.h"

struct EmulatedLine {
    EmulatedLine(const FaultRates& rates, std::uint64_t seed, const std::vector<std::uint8_t>& panel_image,
                 EmulatorSettings settings = {})
    {
        auto [ours, theirs] = VirtualTimePipe::make_pair(clock);
        program_end = ours;
        const auto pause = [end = program_end](std::chrono::milliseconds d) { end->pause(d); };
        line = std::make_shared<FaultyTransport>(program_end, rates, seed, pause);
        clock.pause_this_thread_with(pause);
        const bool tcp = settings.framing != EmulatorFraming::plain_blocks;
        (tcp ? link_state().bridge_client_connection : link_state().serial_stand_in).fill(line);
        link_state().port_failed = false;
        emulator = std::make_unique<PanelEmulator>(theirs, std::move(settings));
        emulator->change_panel([&](EmulatorPanel& p) { p.image = panel_image; });
    }
    ~EmulatedLine()
    {
        clock.pause_this_thread_with({});
        program_end->close();
        emulator.reset();
        link_state().serial_stand_in.clear();
        link_state().bridge_client_connection.clear();
    }
    EmulatedLine(const EmulatedLine&) = delete;
    EmulatedLine& operator=(const EmulatedLine&) = delete;

    FakeClock clock;
    std::shared_ptr<VirtualTimePipe> program_end;
    std::shared_ptr<FaultyTransport> line;
    std::unique_ptr<PanelEmulator> emulator;
    CommandStepper stepper{panel_link()};
};
