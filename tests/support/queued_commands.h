// queued_commands.h - what a window test finds in the command queue: every waiting entry's code
// and argument, oldest first, taken out of the real queue.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "panel/command_queue.h"

using Queued = std::vector<std::pair<std::int32_t, std::int32_t>>;   // code, argument

inline Queued drain_queue()
{
    Queued out;
    std::int32_t argument = 0;
    while (const std::int32_t code = take_command(&argument)) out.emplace_back(code, argument);
    return out;
}
