#include "line/wire_limits.h"

#include "link/link_block.h"
#include "link/link_timings.h"

namespace {
constexpr std::size_t block_framing = 3 + 2;   // header, number, complement; CRC
constexpr std::size_t frame_framing = 3 + 2;   // 'S', length; CRC
}

std::size_t block_message_wire_bytes(std::size_t length)
{
    // The last block holds the end (0x1A), so a message that fills its blocks gets one more.
    const std::size_t blocks = length / link_block_size(length) + 1;
    return 1 + blocks * (link_block_size(length) + block_framing + 1) + 2;   // 'C'; blocks, ACKs; EOT, ACK
}

std::size_t block_command_wire_bytes(std::initializer_list<std::size_t> lengths)
{
    std::size_t total = 0;
    for (const std::size_t length : lengths) total += block_message_wire_bytes(length);
    return total - 1;
}

std::chrono::milliseconds frame_send_pauses(std::size_t length)
{
    const std::size_t runs = length > 0 ? (length - 1) / link_timings.frame_pacing_bytes : 0;
    return link_timings.frame_pause * static_cast<long>(runs + 1);
}

std::size_t frame_message_wire_bytes(std::size_t length)
{
    return static_cast<std::size_t>(link_timings.wakeup_requests) + frame_framing + length;
}
