// sframe.h - a message as one S-frame on a bridge or server link: 'S', the data length (low
// byte first), the enciphered data and the CRC-16 of the enciphered data (low byte first). The
// receiver asks for a frame with 64 'C'. Never raises. Communication task's thread; the waits
// and paces come from link_timings and the Clock. A stop asked through the link's stop query ends
// either direction, as a failure, before its next wait.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/link_state.h"

struct SFrame {
    static constexpr std::uint8_t start = 0x53;   // 'S'
    static constexpr std::size_t max_length = 65535;
};

enum FrameSendResult : int {   // otherwise the length sent
    frame_send_failed = -1,    // no 'C' in 4 reads, a byte not written, too long, connection failed
};

enum FrameReceiveResult : int {   // otherwise the length received and deciphered
    frame_bad_length = -1,        // the length did not come, or it is above the capacity
    frame_damaged = -2,           // more than 8 read time-outs, or the CRC does not match
    frame_no_start = -3,          // no 'S' after 4 requests
};

// 64 'C', then link_flush.
void send_wakeup(LinkState& link);
// Sends bytes that are already enciphered. Pauses after each 256 data bytes and after the CRC.
int frame_send(LinkState& link, std::span<const std::uint8_t> enciphered);
// Receives a frame into the buffer (never more than its size) and deciphers it in place with
// the link's tcp_link_key.
int frame_receive(LinkState& link, std::span<std::uint8_t> buffer);
