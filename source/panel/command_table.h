// command_table.h - how the communication task carries out each queued command: one entry per
// code, with the builder of its request and the handler of its reply. Both run on the
// communication task's thread; what they show goes through the task's window-thread methods.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "panel/command_queue.h"
#include "panel/panel_command.h"
#include "panel/status_frame.h"

class Komunikacja;
class PanelLink;

// One command in hand: what was queued, and the task's request buffer (zeroed before the build).
struct CommandStep {
    Komunikacja& task;
    PanelLink& link;
    std::int32_t code = 0;
    std::int32_t argument = 0;
    CommandRequestBytes request;   // the copy queued with a module command
    std::span<std::uint8_t> message;
};

enum class ReplyResult {
    handled,        // whatever came (or did not) was reported in the command's own words
    link_failure,   // counts as a failed request for the link supervision
};

struct CommandEntry {
    // Writes the request into step.message and returns its length; 0 sends nothing.
    // An empty builder also builds nothing.
    std::function<std::size_t(CommandStep&)> build_request;
    // Runs after the request was sent; an empty handler awaits nothing.
    std::function<ReplyResult(CommandStep&)> handle_reply;
    // Runs instead when the request could not be sent: ends what the builder began with the
    // command's failure. An empty one does nothing.
    std::function<void(CommandStep&)> request_not_sent = {};
};

struct CommandTable {
    std::array<CommandEntry, highest_panel_command + 1> entries;
    // Gets a complete status frame (status_frame_size bytes) once it has been received.
    std::function<void(CommandStep&, std::span<const std::uint8_t>)> status_frame_received;

    // The entry of a code; a code outside the table has an empty entry.
    const CommandEntry& entry(std::int32_t code) const;
};

// The reply to cmd_status: the frame, the network-monitor report behind it, and the views.
ReplyResult handle_status_reply(CommandStep& step);

// The table the program runs with.
const CommandTable& panel_command_table();

// The request of the command in hand, by the table: its length, 0 when nothing is to be sent.
std::size_t build_request(const CommandTable& table, CommandStep& step);

// The command in hand carried out by the table: the request built and sent, then its reply
// handled, or its request_not_sent when the port had failed or the request did not go out.
enum class StepOutcome { nothing_sent, not_sent, handled, link_failure };
StepOutcome carry_out_step(const CommandTable& table, CommandStep& step);

// Waits for the panel's 4-byte status word: receives until a message of exactly 4 bytes arrives,
// pausing after each failed try, and gives up with -1 once more than `limit` has
// passed after a failed try, or at once when the task is asked to stop. A single try may take as
// long as the link's own time-outs.
std::int32_t await_status(CommandStep& step, std::chrono::milliseconds limit);
inline std::int32_t await_status(CommandStep& step, int seconds)
{
    return await_status(step, std::chrono::seconds(seconds));
}
