// xmodem.cpp - the block sender and receiver, one function per step; the drivers read like the
// steps. Every read checks port_failed afterwards: a serial failure ends the transfer with -1.
#include "link/xmodem.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "link/link_block.h"
#include "link/link_io.h"
#include "link/link_timings.h"

namespace {

constexpr const LinkTimings& t = link_timings;

void send_cancel(LinkState& link)
{
    for (int i = 0; i < t.cancel_bytes; ++i) link_write_byte(link, link_can);
}

// A stop asked of the task ends the transfer at the next block or wait, and the peer is told
// with the cancel bytes. Checked before every read that may wait, so a peer that keeps sending
// never holds a stop.
bool stop_asked(LinkState& link)
{
    if (!link.stop_requested()) return false;
    send_cancel(link);
    return true;
}

// After one CAN: true when a second follows within the byte time-out.
bool second_cancel(LinkState& link) { return link_read_byte(link, t.byte_read) == link_can; }

// --- sender ---

// After a CAN from the receiver: a second one cancels, and the sender acknowledges it. True
// when the transfer ends here (cancelled, or the port failed meanwhile).
bool sender_cancelled(LinkState& link)
{
    const bool cancelled = second_cancel(link);
    if (link.port_failed) return true;
    if (cancelled) {
        link_write_byte(link, link_ack);
        link_purge(link);
    }
    return cancelled;
}

// Step 1: the receiver's start byte chooses the check. 0 to go on, else the result.
int await_start(LinkState& link, BlockCheck& check)
{
    for (int i = 0; i < t.start_tries; ++i) {
        if (stop_asked(link)) return xmodem_send_failed;
        const int byte = link_read_byte(link, t.start_read);
        if (link.port_failed) return xmodem_send_failed;
        if (byte == link_request_crc || byte == link_nak) {
            check = byte == link_request_crc ? BlockCheck::crc16 : BlockCheck::sum8;
            link_purge(link);
            return 0;
        }
        if (byte == link_can && sender_cancelled(link)) return xmodem_send_failed;
    }
    send_cancel(link);
    link_purge(link);
    return xmodem_send_no_start;
}

// Step 3: sends one block until the receiver takes it. 0 when acknowledged, else the result.
int send_block(LinkState& link, const LinkBlock& block)
{
    for (int send = 0; send < t.block_sends; ++send) {
        if (stop_asked(link)) return xmodem_send_failed;
        // The block's bytes go back to back, in one write on the serial port.
        if (!link_write_bytes(link, block.bytes)) return link.port_failed ? xmodem_send_failed : xmodem_send_refused;
        const int answer = link_read_byte(link, t.byte_read);
        if (link.port_failed) return xmodem_send_failed;
        if (answer == link_ack) return 0;
        if (answer == link_can && sender_cancelled(link)) return xmodem_send_failed;
    }
    send_cancel(link);
    link_purge(link);
    return xmodem_send_refused;
}

// Step 4: EOT until acknowledged. 0 when it was, else the result.
int send_end(LinkState& link)
{
    bool acknowledged = false;
    for (int i = 0; i < t.end_sends && !acknowledged; ++i) {
        if (stop_asked(link)) return xmodem_send_failed;
        link_write_byte(link, link_eot);
        const int answer = link_read_byte(link, t.start_read);
        if (link.port_failed) return xmodem_send_failed;
        acknowledged = answer == link_ack;
    }
    link_purge(link);
    return acknowledged ? 0 : xmodem_send_no_end;
}

// --- receiver ---

struct Receiver {
    LinkState& link;
    std::span<std::uint8_t> buffer;
    std::size_t stored = 0;
    std::uint8_t expected = 1;
    int repeat_budget = t.repeat_budget_start;
    bool request_pending = true;   // 'C' before each header read until the first header came
};

struct HeaderWait {
    std::size_t block_size = 0;   // 0: the transfer ended with `result`
    int result = 0;
};

// Step 2: waits for a block header, the end or a cancel.
HeaderWait await_header(Receiver& r)
{
    for (int i = 0; i < t.header_tries; ++i) {
        if (stop_asked(r.link)) return {0, xmodem_receive_failed};
        if (r.request_pending) link_write_byte(r.link, link_request_crc);
        const int byte = link_read_byte(r.link, t.start_read);
        if (r.link.port_failed) return {0, xmodem_receive_failed};
        if (const std::size_t size = link_block_size_of_header(byte)) return {size, 0};
        if (byte == link_eot) {
            r.link.transfer_progress.store_share(static_cast<long long>(r.stored), static_cast<long long>(r.buffer.size()));
            link_purge(r.link);
            link_write_byte(r.link, link_ack);
            return {0, static_cast<int>(r.stored)};
        }
        if (byte == link_can) {
            const bool cancelled = second_cancel(r.link);
            if (r.link.port_failed) return {0, xmodem_receive_failed};
            if (cancelled) {
                link_purge(r.link);
                link_write_byte(r.link, link_ack);
                return {0, xmodem_receive_failed};
            }
        }
    }
    link_purge(r.link);
    send_cancel(r.link);
    return {0, xmodem_receive_no_header};
}

enum class BlockRead { complete, timed_out, port_failed, stopped };

// Step 3: number, complement, data and CRC into `block`.
BlockRead read_block(Receiver& r, std::vector<std::uint8_t>& block)
{
    for (std::uint8_t& byte : block) {
        if (stop_asked(r.link)) return BlockRead::stopped;
        const int value = link_read_byte(r.link, t.byte_read);
        if (r.link.port_failed) return BlockRead::port_failed;
        if (value < 0) return BlockRead::timed_out;
        byte = static_cast<std::uint8_t>(value);
    }
    return BlockRead::complete;
}

enum class BlockKind { fresh, repeat, bad };

// Step 4's checks on number, complement (block[0], block[1]) and CRC.
BlockKind judge_block(const Receiver& r, std::span<const std::uint8_t> block, std::size_t size)
{
    const std::uint8_t number = block[0];
    if (static_cast<std::uint8_t>(number + block[1]) != 0xFF) return BlockKind::bad;
    const bool fresh = number == r.expected;
    if (!fresh && number != static_cast<std::uint8_t>(r.expected - 1)) return BlockKind::bad;
    if (!verify_block(BlockCheck::crc16, block.subspan(2), size)) return BlockKind::bad;
    return fresh ? BlockKind::fresh : BlockKind::repeat;
}

void store_block(Receiver& r, std::span<const std::uint8_t> data)
{
    const std::size_t room = r.buffer.size() - r.stored;
    const std::size_t taken = std::min(data.size(), room);
    std::copy_n(data.begin(), taken, r.buffer.begin() + static_cast<std::ptrdiff_t>(r.stored));
    r.stored += taken;
    r.link.transfer_progress.store_share(static_cast<long long>(r.stored), static_cast<long long>(r.buffer.size()));
    ++r.expected;
    r.repeat_budget = t.repeat_budget_stored;
}

// Step 4's answer to a good block: ACK, or the end when a stored block keeps coming back.
std::optional<int> acknowledge(Receiver& r)
{
    if (--r.repeat_budget > 0) {
        link_write_byte(r.link, link_ack);
        return std::nullopt;
    }
    link_purge(r.link);
    send_cancel(r.link);
    return xmodem_receive_repeated;
}

enum class DrainEnd { quiet, limit, port_failed, stopped };

// Before a NAK on the cable: drops input until a block byte's wait passes in silence, at most
// reject_drain_bytes. A sender that paused in mid-block still sends the rest of that block before
// it waits for the answer; a NAK sent at once would have that rest taken for headers, which uses
// up the header tries. A TCP read waits its connection's own time-out whatever is asked, so no
// short silence can be seen there, and the TCP links are not drained.
DrainEnd drain_before_nak(Receiver& r)
{
    if (link_route(r.link) != LinkRoute::serial) return DrainEnd::quiet;
    for (std::size_t dropped = 0; dropped < t.reject_drain_bytes; ++dropped) {
        if (stop_asked(r.link)) return DrainEnd::stopped;
        const int byte = link_read_byte(r.link, t.byte_read);
        if (r.link.port_failed) return DrainEnd::port_failed;
        if (byte < 0) return DrainEnd::quiet;
    }
    return DrainEnd::limit;
}

// Step 5: once the line is quiet (or the drain's bound is reached), NAK and wait for a fresh
// header, unless a stop is asked.
std::optional<int> reject(Receiver& r)
{
    switch (drain_before_nak(r)) {
    case DrainEnd::port_failed:
    case DrainEnd::stopped: return xmodem_receive_failed;
    case DrainEnd::quiet:
    case DrainEnd::limit: break;
    }
    link_purge(r.link);
    if (stop_asked(r.link)) return xmodem_receive_failed;
    link_write_byte(r.link, link_nak);
    return std::nullopt;
}

} // namespace

int xmodem_send(LinkState& link, std::span<const std::uint8_t> message)
{
    BlockCheck check = BlockCheck::crc16;
    if (const int r = await_start(link, check); r < 0) return r;                  // step 1
    const std::size_t block_size = link_block_size(message.size());
    const long long length = static_cast<long long>(message.size());
    long long sent = 0;
    for (unsigned number = 1; length - sent >= 0; ++number) {                    // step 2
        const std::size_t count = std::min(block_size, static_cast<std::size_t>(length - sent));
        const LinkBlock block = make_link_block(message.subspan(static_cast<std::size_t>(sent), count), block_size,
                                                number, check);
        if (const int r = send_block(link, block); r < 0) return r;              // step 3
        sent += static_cast<long long>(block_size);
        link.transfer_progress.store_share(sent, length);
    }
    if (const int r = send_end(link); r < 0) return r;                           // step 4
    return static_cast<int>(sent);
}

int xmodem_receive(LinkState& link, std::span<std::uint8_t> buffer)
{
    Receiver r{link, buffer};
    std::vector<std::uint8_t> block;
    for (;;) {
        const HeaderWait header = await_header(r);                                // step 2
        if (header.block_size == 0) return header.result;
        r.request_pending = false;
        block.assign(2 + header.block_size + link_check_size(BlockCheck::crc16), 0);
        std::optional<int> end;
        switch (read_block(r, block)) {                                           // step 3
        case BlockRead::port_failed:
        case BlockRead::stopped: return xmodem_receive_failed;
        case BlockRead::timed_out: end = reject(r); break;                        // step 5
        case BlockRead::complete:
            switch (judge_block(r, block, header.block_size)) {                   // step 4
            case BlockKind::bad: end = reject(r); break;                          // step 5
            case BlockKind::fresh:
                store_block(r, std::span(block).subspan(2, header.block_size));
                end = acknowledge(r);
                break;
            case BlockKind::repeat: end = acknowledge(r); break;
            }
            break;
        }
        if (end) return *end;
    }
}
