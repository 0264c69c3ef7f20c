// command_table.cpp - the requests and replies of the commands, by code, and await_status.
// Task thread. Codes without an entry build nothing, so nothing is sent for them.
#include "panel/command_table.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "panel/comm_task.h"
#include "panel/panel_commands.h"
#include "link/panel_link.h"
#include "platform/report.h"
#include "platform/texts.h"

namespace {

// Requests that are only the code byte.
std::size_t code_byte_only(CommandStep& step)
{
    step.message[0] = static_cast<std::uint8_t>(step.code);
    return 1;
}

ReplyResult confirm_restart(CommandStep& step)
{
    // Only a status word of 1 shows the message and beeps. Any other word, a time-out or a stop
    // request (all -1) shows nothing, and handled is returned in every case, so this never counts
    // as a link failure.
    if (await_status(step, step.task.timings().restart_wait) == 1) {
        step.task.show(text("IDS_603"));
        info_beep();
    }
    return ReplyResult::handled;
}

CommandTable make_panel_command_table()
{
    // Codes not set here or by add_panel_commands keep an empty entry, so build_request gives 0
    // and carry_out_step sends nothing for them.
    CommandTable table;
    table.entries[cmd_status] = {code_byte_only, handle_status_reply};
    table.entries[cmd_restart_panel] = {code_byte_only, confirm_restart};
    add_panel_commands(table);
    return table;
}

} // namespace

const CommandEntry& CommandTable::entry(std::int32_t code) const
{
    // One shared empty entry answers every code outside the table, negative codes included, so
    // callers need no range check.
    static const CommandEntry none;
    if (code < 0 || code >= static_cast<std::int32_t>(entries.size())) return none;
    return entries[static_cast<std::size_t>(code)];
}

const CommandTable& panel_command_table()
{
    // Built on the first call only; C++ makes this initialisation thread-safe.
    static const CommandTable table = make_panel_command_table();
    return table;
}

std::size_t build_request(const CommandTable& table, CommandStep& step)
{
    const auto& build = table.entry(step.code).build_request;
    if (!build) return 0;
    // The length is clamped to the buffer, so a builder that returns more than message holds
    // cannot make send read past it.
    return std::min(build(step), step.message.size());
}

StepOutcome carry_out_step(const CommandTable& table, CommandStep& step)
{
    const std::size_t length = build_request(table, step);
    // With nothing built, neither request_not_sent nor the reply handler runs.
    if (length == 0) return StepOutcome::nothing_sent;
    const CommandEntry& entry = table.entry(step.code);
    // A failed port skips the send entirely; a send that returns 0 or less is treated the same
    // way.
    if (step.link.port_failed() || step.link.send(step.message.first(length)) <= 0) {
        if (entry.request_not_sent) entry.request_not_sent(step);
        return StepOutcome::not_sent;
    }
    // Only a link_failure from the handler reaches the caller; a missing handler counts as
    // handled.
    if (entry.handle_reply && entry.handle_reply(step) == ReplyResult::link_failure) return StepOutcome::link_failure;
    return StepOutcome::handled;
}

std::int32_t await_status(CommandStep& step, std::chrono::milliseconds limit)
{
    const auto limit_ms = static_cast<std::uint32_t>(limit.count());
    const std::chrono::milliseconds pause = step.task.timings().status_retry_pause;
    Clock& clock = current_clock();
    const std::uint32_t start = clock.tick_ms();
    for (;;) {
        if (step.task.stop_requested()) return -1;
        std::array<std::uint8_t, 4> word{};
        // Only a message of exactly 4 bytes is taken as the status word; a shorter or longer one
        // is dropped, and the wait pauses and tries again.
        if (step.link.receive(word) == 4) {
            std::int32_t value;
            std::memcpy(&value, word.data(), sizeof value);   // little-endian, as the host
            return value;
        }
        clock.sleep(pause);
        // The limit is checked only after the pause, so the wait can run past it by one pause plus
        // one receive.
        if (ticks_since(start) > limit_ms) return -1;
    }
}
