// panel_rig.h - the communication task of the fuzz targets: a scripted panel link in virtual
// time, the recording window, and the step that builds, sends and handles one command as the
// task does. One per target, kept across runs; reset() empties what a run left behind.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "link/link_kind.h"
#include "panel/comm_task.h"
#include "panel/command_table.h"
#include "panel/event_log.h"
#include "panel/panel_status.h"
#include "support/configuration_state.h"
#include "support/event_journal.h"
#include "support/fake_clock.h"
#include "support/fake_comm_window.h"
#include "support/scripted_panel_link.h"

struct PanelRig {
    FakeClock clock;
    EventJournal journal;
    ScriptedPanelLink link{clock};
    FakeCommWindow window{journal};
    CommTimings timings;
    Komunikacja task{link, window, timings};
    std::array<std::uint8_t, 200> message{};

    void reset()
    {
        reset_configuration_globals();
        forget_reference_image();
        event_count = 0;
        main_status.fill(0);
        journal.clear();
        link.sent.clear();
        link.receive_capacities.clear();
        while (link.replies_left() > 0) link.receive(message);
        set_link_kind(LinkKind::cable);
    }

    // Builds the command's request, sends it and handles the reply.
    void run(std::int32_t code, std::int32_t argument, std::span<const std::uint8_t> request = {})
    {
        CommandStep step{task, link, code, argument, {}, message};
        const std::size_t kept = std::min(request.size(), step.request.bytes.size());
        std::copy_n(request.begin(), kept, step.request.bytes.begin());
        step.request.length = kept;
        message.fill(0);
        const std::size_t length = build_request(panel_command_table(), step);
        if (length == 0 || link.send(std::span(message).first(length)) <= 0) return;
        if (const auto& handle = panel_command_table().entry(code).handle_reply) (void)handle(step);
    }
};
