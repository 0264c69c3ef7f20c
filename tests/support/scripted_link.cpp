/*
 * Reads serve queued chunks first, then ask the read script. A read that still finds nothing
 * advances the clock by link_read_bound and returns 0. Writes are logged with the clock's tick and
 * may queue the responder's replies.
 */
#include "support/scripted_link.h"

#include <algorithm>

std::size_t ScriptedLink::Read(std::span<std::uint8_t> buffer)
{
    const std::size_t index = reads_++;
    if (queued_.empty() && read_script_) {
        Bytes scripted = read_script_(index);
        if (!scripted.empty())
            queued_.push_back(std::move(scripted));
    }
    if (queued_.empty()) {
        clock_.advance(link_read_bound);
        return 0;
    }
    Bytes& front = queued_.front();
    // A 4-byte buffer over a 10-byte chunk returns 4 and leaves 6 bytes at the front.
    const std::size_t count = std::min(buffer.size(), front.size());
    std::copy_n(front.begin(), count, buffer.begin());
    front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(count));
    if (front.empty())
        queued_.pop_front();
    return count;
}

void ScriptedLink::Write(std::span<const std::uint8_t> bytes)
{
    Bytes written(bytes.begin(), bytes.end());
    const std::size_t index = writes_.size();
    writes_.push_back({written, clock_.now_ms()});
    if (responder_)
        for (Bytes& reply : responder_(written, index))
            queued_.push_back(std::move(reply));
}
