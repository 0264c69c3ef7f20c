// wire_exchange.h - where one command's exchange lies in a trace of the line: from the program's
// first request byte after a mark to the command's last byte, which the status poll that the task
// sends next follows. On link blocks the last byte is the program's acknowledgement of the
// panel's last EOT; on S-frames it is the end of the panel's last frame. Pure functions.
#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "support/wire_trace.h"

enum class Framing { blocks, frames };

struct Exchange {
    std::chrono::steady_clock::time_point start;   // the request's first byte begins on the wire
    std::chrono::steady_clock::time_point end;     // the command's last byte is whole
    std::size_t received = 0;   // bytes to the program from start to end
    std::size_t sent = 0;       // bytes from the program
    // On link blocks, for a request of one block: from the panel's acknowledgement of the request's
    // EOT to the first byte the program sends next (the second message's first block on a write).
    std::optional<std::chrono::nanoseconds> after_request;
};

// Nothing when the trace holds no request after the mark or no status poll behind it.
std::optional<Exchange> command_exchange(const std::vector<WireEvent>& events,
                                         std::chrono::steady_clock::time_point mark, Framing framing,
                                         std::chrono::nanoseconds byte_time);
