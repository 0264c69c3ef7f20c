/*
 * Wraps an inner transport and decides each fault with a Gaps counter drawn from the seeded
 * generator of its direction. Writes apply drop, delay, late pause, bit flips and duplication in
 * that order. Reads take bytes through next_arriving, which holds a late byte back until its pause
 * has been spent across read time-outs, then apply drop, delay, flips and duplication. A
 * duplicated read byte waits in pending_ and the next read returns it without touching the inner
 * transport.
 */
#include "support/faulty_transport.h"

#include <cstdio>

#include "platform/clock.h"

std::string FaultRates::name() const
{
    // Only the first nonzero rate in this order is named.
    char text[80];
    if (bit_flip > 0)
        std::snprintf(text, sizeof text, "bit errors %.0e", bit_flip);
    else if (drop > 0)
        std::snprintf(text, sizeof text, "%g %% dropped", drop * 100);
    else if (duplicate > 0)
        std::snprintf(text, sizeof text, "%g %% duplicated", duplicate * 100);
    else if (delay > 0)
        std::snprintf(text, sizeof text, "%g %% delayed %lld ms", delay * 100, static_cast<long long>(delay_time.count()));
    else if (late > 0)
        std::snprintf(text, sizeof text, "%g %% late %lld ms", late * 100, static_cast<long long>(delay_time.count()));
    else
        std::snprintf(text, sizeof text, "no faults");
    return text;
}

// Rate 0 leaves left_ at -1 so next never hits; a rate of 0.01 draws how many units pass before
// the first hit, about 99 on average.
FaultyTransport::Gaps::Gaps(double rate, std::mt19937_64& random) : gap_(rate > 0 && rate < 1 ? rate : 0.5)
{
    if (rate > 0) left_ = rate >= 1 ? 0 : gap_(random);
}

bool FaultyTransport::Gaps::next(std::mt19937_64& random)
{
    if (left_ < 0) return false;
    if (left_ > 0) {
        --left_;
        return false;
    }
    // A drawn gap of 0 hits the very next unit; with left_ at 2, next answers false, false, then
    // true.
    left_ = gap_(random);
    return true;
}

// random is declared before the Gaps, so it is seeded before they draw their first gaps from it.
FaultyTransport::Direction::Direction(const FaultRates& rates, std::uint64_t seed)
    : random(seed), flips(rates.bit_flip, random), drops(rates.drop, random), duplicates(rates.duplicate, random),
      delays(rates.delay, random), lates(rates.late, random)
{
}

// The directions get different streams, and neighbouring seeds share none: seed 0 gives 1 and 2,
// seed 1 gives 3 and 4.
FaultyTransport::FaultyTransport(std::shared_ptr<ByteTransport> inner, const FaultRates& rates, std::uint64_t seed,
                                 Pause pause)
    : inner_(std::move(inner)), rates_(rates),
      pause_(pause ? std::move(pause) : Pause([](std::chrono::milliseconds d) { current_clock().sleep(d); })),
      out_(rates, seed * 2 + 1), in_(rates, seed * 2 + 2)
{
}

std::uint8_t FaultyTransport::flipped(Direction& d, std::uint8_t byte)
{
    // Each bit uses one unit of the flip counter, which makes bit_flip a rate per bit.
    for (int bit = 0; bit < 8; ++bit)
        if (d.flips.next(d.random)) {
            byte = static_cast<std::uint8_t>(byte ^ (1u << bit));
            ++counts_.flipped_bits;
        }
    return byte;
}

bool FaultyTransport::write_byte(std::uint8_t byte)
{
    // A dropped byte reports success, so the writer goes on as if it had been sent.
    if (out_.drops.next(out_.random)) {
        ++counts_.dropped;
        return true;
    }
    if (out_.delays.next(out_.random)) {
        ++counts_.delayed;
        pause_(rates_.delay_time);
    }
    if (out_.lates.next(out_.random)) {   // on the way out the writer's pause is the one the peer sees
        ++counts_.late;
        pause_(rates_.delay_time);
    }
    const std::uint8_t sent = flipped(out_, byte);
    // A failed inner write returns before the duplicate counter is drawn.
    if (!inner_->write_byte(sent)) return false;
    if (out_.duplicates.next(out_.random)) {
        ++counts_.duplicated;
        return inner_->write_byte(sent);
    }
    return true;
}

int FaultyTransport::read_byte(std::chrono::milliseconds timeout)
{
    // A pending duplicate is returned without reading the inner transport or drawing any fault.
    if (pending_ >= 0) {
        const int byte = pending_;
        pending_ = -1;
        return byte;
    }
    // After a drop the next byte is awaited with the full time-out again, so one read may wait
    // longer than its time-out.
    for (;;) {
        const int got = next_arriving(timeout);
        if (got < 0) return got;
        if (in_.drops.next(in_.random)) {
            ++counts_.dropped;
            continue;
        }
        if (in_.delays.next(in_.random)) {
            ++counts_.delayed;
            pause_(rates_.delay_time);
        }
        const std::uint8_t byte = flipped(in_, static_cast<std::uint8_t>(got));
        if (in_.duplicates.next(in_.random)) {
            ++counts_.duplicated;
            // The duplicate repeats the byte as flipped, not the byte as received.
            pending_ = byte;
        }
        return byte;
    }
}

int FaultyTransport::next_arriving(std::chrono::milliseconds timeout)
{
    if (late_byte_ < 0) {
        const int got = inner_->read_byte(timeout);
        if (got < 0 || !in_.lates.next(in_.random)) return got;
        ++counts_.late;
        late_byte_ = got;
        late_left_ = rates_.delay_time;
    }
    // With delay_time 300 and time-out 100, the first two reads pause 100 and return -1, and the
    // third pauses the last 100 and returns the byte.
    if (late_left_ > timeout) {
        pause_(timeout);
        late_left_ -= timeout;
        return -1;
    }
    pause_(late_left_);
    const int byte = late_byte_;
    late_byte_ = -1;
    return byte;
}

// A late byte is still on the line, so a purge of what has arrived leaves it coming.
void FaultyTransport::purge_input()
{
    // A duplicate waiting in pending_ has already arrived, so it is discarded.
    pending_ = -1;
    inner_->purge_input();
}
