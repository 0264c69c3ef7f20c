// xmodem.h - a message as link blocks with acknowledgement, retries and time-outs, in both
// directions, over the byte operations of one LinkState. The caller's bytes go as they are
// (link_send enciphers first where the link asks for it). Never raises. Communication task's
// thread; the waits come from link_timings and the Clock.
#pragma once
#include <cstdint>
#include <span>

#include "link/link_state.h"

enum XmodemSendResult : int {   // a positive result is the data sent, in whole blocks
    xmodem_send_failed = -1,    // port_failed, the receiver cancelled, or a stop was asked
    xmodem_send_no_start = -2,  // no 'C' or NAK in 16 reads
    xmodem_send_refused = -4,   // a block not acknowledged after 4 sends, or a byte not written
    xmodem_send_no_end = -5,    // EOT not acknowledged after 10 sends
};

enum XmodemReceiveResult : int {   // a result >= 0 is the bytes stored, in whole blocks
    xmodem_receive_failed = -1,    // port_failed, the sender cancelled, or a stop was asked
    xmodem_receive_no_header = -2, // no valid block header in 16 reads
    xmodem_receive_repeated = -3,  // four repetitions in a row of a stored block
};

int xmodem_send(LinkState& link, std::span<const std::uint8_t> message);
// Stores at most buffer.size() bytes and acknowledges every good block even when full. The
// receiver always asks with 'C' and checks CRCs. Bad blocks are rejected without limit while
// headers keep coming; on the cable the NAK waits until the line has been quiet for a block
// byte's wait (at most reject_drain_bytes are dropped), so the rest of a late block is not
// taken for headers. Both directions end with the cancel bytes and -1 when the link's stop
// query asks to stop, which they ask before every block and every read that may wait.
int xmodem_receive(LinkState& link, std::span<std::uint8_t> buffer);
