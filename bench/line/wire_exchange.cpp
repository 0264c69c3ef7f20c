// wire_exchange.cpp - finding the request, the status poll and the last byte in a trace.
#include "line/wire_exchange.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

using TimePoint = std::chrono::steady_clock::time_point;

// The status poll's request: a one-block message of cmd_status (36) on link blocks, a frame of
// one byte on S-frames (the byte itself is enciphered, and the requests of a read or a write are
// longer).
constexpr std::array<std::uint8_t, 6> status_request_block = {0x19, 0x01, 0xFE, 0x24, 0x1A, 0x00};
constexpr std::size_t status_request_frame_length = 1;
constexpr std::size_t request_block_bytes = 3 + 64 + 2;
constexpr std::uint8_t eot = 0x04, ack = 0x06, frame_start = 'S';

std::vector<const WireEvent*> after(const std::vector<WireEvent>& events, TimePoint mark, LineDirection direction)
{
    std::vector<const WireEvent*> out;
    for (const WireEvent& e : events)
        if (e.at > mark && e.direction == direction) out.push_back(&e);
    return out;
}

// Where the status poll starts in the program's bytes, or stream.size(). On blocks it is the
// first status request after the command's own request (the command's messages carry other
// codes; a request sent twice, after a stray byte from the panel, counts from its first send).
// On S-frames it is the first one-byte frame: the program's frames are walked by their lengths,
// since enciphered data may hold any bytes, and the 'C' between them are skipped.
std::size_t status_poll(const std::vector<const WireEvent*>& stream, Framing framing)
{
    if (framing == Framing::blocks) {
        for (std::size_t i = 1; i + status_request_block.size() <= stream.size(); ++i) {
            bool match = true;
            for (std::size_t k = 0; k < status_request_block.size() && match; ++k)
                match = stream[i + k]->byte == status_request_block[k];
            if (match) return i;
        }
        return stream.size();
    }
    for (std::size_t i = 0; i + 2 < stream.size(); ++i) {
        if (stream[i]->byte != frame_start) continue;
        const std::size_t length = stream[i + 1]->byte | stream[i + 2]->byte << 8;
        if (length == status_request_frame_length && i > 0) return i;
        i += 2 + length + 2;
    }
    return stream.size();
}

// The end of the last whole frame in `stream` that is whole before `before`.
std::optional<TimePoint> last_frame_end(const std::vector<const WireEvent*>& stream, TimePoint before)
{
    std::optional<TimePoint> end;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (stream[i]->byte != frame_start || i + 2 >= stream.size()) continue;   // a request byte 'C'
        const std::size_t length = stream[i + 1]->byte | stream[i + 2]->byte << 8;
        const std::size_t last = i + 2 + length + 2;
        if (last >= stream.size() || stream[last]->at >= before) break;
        end = stream[last]->at;
        i = last;
    }
    return end;
}

std::optional<std::chrono::nanoseconds> wait_after_request(const std::vector<const WireEvent*>& sent,
                                                           const std::vector<const WireEvent*>& received,
                                                           std::chrono::nanoseconds byte_time)
{
    if (sent.size() <= request_block_bytes + 1 || sent[0]->byte != 0x19 || sent[request_block_bytes]->byte != eot)
        return std::nullopt;
    const TimePoint eot_at = sent[request_block_bytes]->at;
    const auto answer = std::find_if(received.begin(), received.end(),
                                     [&](const WireEvent* e) { return e->at > eot_at && e->byte == ack; });
    if (answer == received.end()) return std::nullopt;
    return sent[request_block_bytes + 1]->at - byte_time - (*answer)->at;
}

} // namespace

std::optional<Exchange> command_exchange(const std::vector<WireEvent>& events, TimePoint mark, Framing framing,
                                         std::chrono::nanoseconds byte_time)
{
    std::vector<const WireEvent*> sent = after(events, mark, LineDirection::to_peer);
    // The program's last bytes of the exchange before the mark may still be on their way.
    const std::uint8_t request_start = framing == Framing::blocks ? 0x19 : frame_start;
    const auto request = std::find_if(sent.begin(), sent.end(), [&](const WireEvent* e) { return e->byte == request_start; });
    sent.erase(sent.begin(), request);
    const std::vector<const WireEvent*> received = after(events, mark, LineDirection::to_program);
    const bool blocks = framing == Framing::blocks;
    const std::size_t poll = status_poll(sent, framing);
    if (poll == 0 || poll == sent.size()) return std::nullopt;

    Exchange x;
    // On blocks the program's own byte takes a byte time to be whole; on a socket it is there at once.
    x.start = sent[0]->at - (blocks ? byte_time : std::chrono::nanoseconds(0));
    if (blocks) {
        x.end = sent[poll - 1]->at;
        x.after_request = wait_after_request(sent, received, byte_time);
    } else {
        const std::optional<TimePoint> end = last_frame_end(received, sent[poll]->at);
        if (!end || *end < x.start) return std::nullopt;
        x.end = *end;
    }
    for (const WireEvent* e : sent) x.sent += e->at <= x.end;
    for (const WireEvent* e : received) x.received += e->at > x.start && e->at <= x.end;
    return x;
}
