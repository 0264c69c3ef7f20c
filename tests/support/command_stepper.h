// command_stepper.h - one command at a time as the communication task carries it out: the
// task on a given panel link with the recording window, and the step that builds the request,
// sends it and handles the reply. The caller's thread is the task's and the window thread.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "panel/comm_task.h"
#include "panel/command_table.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"

class CommandStepper {
public:
    explicit CommandStepper(PanelLink& link, const CommTimings& timings = {}) : link_(link), task{link, window, timings} {}

    // Carries the command out as the task does (carry_out_step).
    StepOutcome run(std::int32_t code, std::int32_t argument = 0, std::span<const std::uint8_t> request = {})
    {
        CommandStep step{task, link_, code, argument, {}, message};
        const std::size_t kept = std::min(request.size(), step.request.bytes.size());
        std::copy_n(request.begin(), kept, step.request.bytes.begin());
        step.request.length = kept;
        message.fill(0);
        return carry_out_step(panel_command_table(), step);
    }

    // The texts the task showed on the status line, oldest first.
    std::vector<std::string> statuses() const
    {
        std::vector<std::string> out;
        for (const auto& e : journal.matching("status: ")) out.push_back(e.what.substr(8));
        return out;
    }

private:
    PanelLink& link_;

public:
    EventJournal journal;
    FakeCommWindow window{journal};
    Komunikacja task;
    std::array<std::uint8_t, 200> message{};
};
