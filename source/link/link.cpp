// link.cpp - link_send and link_receive: framing and enciphering by the link's flags.
// The key is copied once per call; neither it nor a message is ever logged or shown.
#include "link/link.h"

#include <vector>

#include "image/cipher.h"

namespace {

bool remote(const LinkState& link) { return link.remote_link_client || link.remote_link_server; }

} // namespace

int link_send(LinkState& link, std::span<const std::uint8_t> message)
{
    try {
        const bool lan = link.direct_lan;
        const bool over_tcp = remote(link);
        if (!lan && !over_tcp) return xmodem_send(link, message);
        std::vector<std::uint8_t> copy(message.begin(), message.end());
        const LinkKey key = link.tcp_link_key();
        crypt_buffer(copy, key);
        return over_tcp && !lan ? frame_send(link, copy) : xmodem_send(link, copy);
    } catch (...) {
        return xmodem_send_failed;
    }
}

int link_receive(LinkState& link, std::span<std::uint8_t> buffer)
{
    try {
        const bool lan = link.direct_lan;
        if (remote(link) && !lan) return frame_receive(link, buffer);
        const int stored = xmodem_receive(link, buffer);
        if (lan && stored >= 1) {
            const LinkKey key = link.tcp_link_key();
            crypt_buffer(buffer.first(static_cast<std::size_t>(stored)), key);
        }
        return stored;
    } catch (...) {
        return xmodem_receive_failed;
    }
}
