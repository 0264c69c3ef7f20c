// panel_rig.h - the communication task of the fuzz targets: the command stepper on a scripted
// panel link in virtual time. One per target, kept across runs; reset() empties what a run left
// behind.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "link/link_kind.h"
#include "panel/event_log.h"
#include "panel/panel_status.h"
#include "support/command_stepper.h"
#include "support/configuration_state.h"
#include "support/fake_clock.h"
#include "support/scripted_panel_link.h"

struct PanelRig {
    FakeClock clock;
    ScriptedPanelLink link{clock};
    CommandStepper stepper{link};
    Komunikacja& task = stepper.task;

    void reset()
    {
        reset_configuration_globals();
        forget_reference_image();
        event_count = 0;
        main_status.fill(0);
        stepper.journal.clear();
        link.sent.clear();
        link.receive_capacities.clear();
        std::array<std::uint8_t, 1> sink{};
        while (link.replies_left() > 0) link.receive(sink);
        set_link_kind(LinkKind::cable);
    }

    void run(std::int32_t code, std::int32_t argument, std::span<const std::uint8_t> request = {})
    {
        (void)stepper.run(code, argument, request);
    }
};
