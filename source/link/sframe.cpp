// sframe.cpp - S-frame sender and receiver, one function per step.
// A length from the peer is checked against the capacity before any data byte is read.
#include "link/sframe.h"

#include "image/cipher.h"
#include "platform/clock.h"
#include "image/crc16.h"
#include "link/link_block.h"
#include "link/link_io.h"
#include "link/link_timings.h"

namespace {

constexpr const LinkTimings& t = link_timings;

// Step 1 of the sender: waits for the receiver's request.
bool await_request(LinkState& link)
{
    link_purge(link);
    for (int i = 0; i < t.frame_start_tries && !link.stop_requested(); ++i)
        if (link_read_byte(link, t.frame_read) == link_request_crc) return true;
    return false;
}

void pace(LinkState& link)
{
    link_flush(link);
    current_clock().sleep(t.frame_pause);
}

// Steps 2 and 3 of the sender.
bool send_frame_bytes(LinkState& link, std::span<const std::uint8_t> data)
{
    const std::size_t length = data.size();
    if (!link_write_byte(link, SFrame::start) || !link_write_byte(link, static_cast<std::uint8_t>(length & 0xFF)) ||
        !link_write_byte(link, static_cast<std::uint8_t>(length >> 8)))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (link.stop_requested() || !link_write_byte(link, data[i])) return false;
        link.transfer_progress.store_share(static_cast<long long>(i), static_cast<long long>(length));
        if (i > 0 && i % t.frame_pacing_bytes == 0) pace(link);
    }
    const std::uint16_t crc = crc16(data);
    if (!link_write_byte(link, static_cast<std::uint8_t>(crc & 0xFF)) ||
        !link_write_byte(link, static_cast<std::uint8_t>(crc >> 8)))
        return false;
    pace(link);
    return true;
}

// Step 1 of the receiver: up to 4 requests, each answered by 'S' or not.
bool await_start(LinkState& link)
{
    link_purge(link);
    for (int i = 0; i < t.wakeups && !link.stop_requested(); ++i) {
        send_wakeup(link);
        if (link_read_byte(link, t.frame_read) == SFrame::start) return true;
    }
    return false;
}

// Step 2: -1 when either byte does not come.
long read_length(LinkState& link)
{
    const int low = link_read_byte(link, t.frame_read);
    if (low < 0) return -1;
    const int high = link_read_byte(link, t.frame_read);
    if (high < 0) return -1;
    return low | (high << 8);
}

// Step 3: a time-out reads the same byte again, up to 8 time-outs in the whole frame.
bool read_data(LinkState& link, std::span<std::uint8_t> data)
{
    int timeouts = 0;
    const std::size_t length = data.size();
    for (std::size_t i = 0; i < length;) {
        if (link.stop_requested()) return false;
        const int byte = link_read_byte(link, t.frame_read);
        if (byte < 0) {
            if (++timeouts > t.frame_timeouts) return false;
            continue;
        }
        data[i] = static_cast<std::uint8_t>(byte);
        // A one-byte frame is complete with its only byte.
        link.transfer_progress.store(length <= 1 ? 100 : static_cast<long long>(i) * 100 / static_cast<long long>(length - 1));
        ++i;
    }
    return true;
}

// Step 4: a CRC byte that does not come counts as a mismatch.
bool crc_matches(LinkState& link, std::span<const std::uint8_t> data)
{
    const int low = link_read_byte(link, t.frame_read);
    if (low < 0) return false;
    const int high = link_read_byte(link, t.frame_read);
    if (high < 0) return false;
    return crc16(data) == static_cast<std::uint16_t>(low | (high << 8));
}

} // namespace

void send_wakeup(LinkState& link)
{
    for (int i = 0; i < t.wakeup_requests; ++i) link_write_byte(link, link_request_crc);
    link_flush(link);
}

int frame_send(LinkState& link, std::span<const std::uint8_t> enciphered)
{
    if (enciphered.size() > SFrame::max_length) return frame_send_failed;
    try {
        if (!await_request(link)) return frame_send_failed;                         // step 1
        link_purge(link);   // the rest of the receiver's 'C'
        if (!send_frame_bytes(link, enciphered)) return frame_send_failed;          // steps 2, 3
        return static_cast<int>(enciphered.size());
    } catch (...) {                                                                 // step 4
        return frame_send_failed;
    }
}

int frame_receive(LinkState& link, std::span<std::uint8_t> buffer)
{
    try {
        if (!await_start(link)) return frame_no_start;                              // step 1
        const long length = read_length(link);                                      // step 2
        if (length < 0 || static_cast<std::size_t>(length) > buffer.size()) return frame_bad_length;
        const std::span<std::uint8_t> data = buffer.first(static_cast<std::size_t>(length));
        if (!read_data(link, data)) return frame_damaged;                           // step 3
        if (!crc_matches(link, data)) return frame_damaged;                         // step 4
        const LinkKey key = link.tcp_link_key();                                    // step 5
        crypt_buffer(data, key);
        return static_cast<int>(length);
    } catch (...) {
        return frame_damaged;
    }
}
