// queued_commands.h - everything waiting in the command queue, taken out oldest first with its
// code and request bytes. A cmd_status queued before an action shows whether the action cleared
// the queue. Header-only; the window thread's tests.
#pragma once
#include <cstdint>
#include <vector>

#include "panel/command_queue.h"

struct QueuedCommand {
    std::int32_t code;
    std::vector<std::uint8_t> request;
};

inline std::vector<QueuedCommand> take_queued_commands()
{
    std::vector<QueuedCommand> out;
    CommandRequestBytes request;
    while (const std::int32_t code = take_command(nullptr, &request))
        out.push_back({code, std::vector<std::uint8_t>(request.view().begin(), request.view().end())});
    return out;
}
