/*
 * Sends are logged and, when send_result is positive, passed to on_send to queue replies. Each
 * receive pops one reply.
 */
#include "support/scripted_panel_link.h"

#include <algorithm>
#include <cstring>

int ScriptedPanelLink::send(std::span<const std::uint8_t> message)
{
    sent.emplace_back(message.begin(), message.end());
    // A failed send is still recorded but queues no replies.
    if (send_result > 0 && on_send) on_send(sent.back());
    return send_result;
}

int ScriptedPanelLink::receive(std::span<std::uint8_t> buffer)
{
    receive_capacities.push_back(buffer.size());
    if (replies_.empty()) {
        clock_.advance(empty_receive_cost);
        return -1;
    }
    const Reply r = std::move(replies_.front());
    replies_.pop_front();
    if (r.failed) return -1;
    // Bytes beyond the buffer are dropped along with the reply.
    const std::size_t n = std::min(buffer.size(), r.bytes.size());
    std::copy_n(r.bytes.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ScriptedPanelLink::reply_status(std::int32_t value) { reply(status_word(value)); }

Bytes status_word(std::int32_t value)
{
    Bytes b(4);
    // Copies the value in the host's byte order.
    std::memcpy(b.data(), &value, 4);
    return b;
}
