// queued_commands.h - everything waiting in the command queue, taken out of the real queue oldest
// first with its code, argument and request bytes. A cmd_status queued before an action shows
// whether the action cleared the queue. Header-only; the window thread's tests.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "panel/command_queue.h"

struct QueuedCommand {
    std::int32_t code;
    std::int32_t argument;
    std::vector<std::uint8_t> request;
};

inline std::vector<QueuedCommand> take_queued_commands()
{
    std::vector<QueuedCommand> out;
    std::int32_t argument = 0;
    CommandRequestBytes request;
    while (const std::int32_t code = take_command(&argument, &request))
        out.push_back({code, argument, std::vector<std::uint8_t>(request.view().begin(), request.view().end())});
    return out;
}

// Codes and arguments only.
using Queued = std::vector<std::pair<std::int32_t, std::int32_t>>;

inline Queued drain_queue()
{
    Queued out;
    for (const QueuedCommand& c : take_queued_commands()) out.emplace_back(c.code, c.argument);
    return out;
}
