// faulty_transport.h - a ByteTransport around another that damages the bytes in both directions
// at set rates: bits flipped (a rate per bit), bytes dropped, duplicated, delayed or late (a rate
// per byte). A delay stalls the side that writes or reads the byte; a late byte is a pause on the
// line before it: reads that end before it arrives time out, and the bytes behind it wait too.
// The faults follow one seeded generator per direction, so a seed and the same traffic give the
// same faults again. Delays and pauses go to the pause function it is given: on a
// VirtualTimePipe that end's pause, so the peer's time-outs run only while it waits too; by
// default a sleep on the Clock. One thread writes and one reads; the counts may be read afterwards.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "link/byte_transport.h"

struct FaultRates {
    double bit_flip = 0;     // per bit
    double drop = 0;         // per byte
    double duplicate = 0;    // per byte
    double delay = 0;        // per byte
    double late = 0;         // per byte
    std::chrono::milliseconds delay_time{300};   // of a delay, and the pause before a late byte
    std::string name() const;   // "bit errors 1e-04", "1 % dropped", ...
};

struct FaultCounts {
    long flipped_bits = 0, dropped = 0, duplicated = 0, delayed = 0, late = 0;
    long total() const { return flipped_bits + dropped + duplicated + delayed + late; }
};

class FaultyTransport final : public ByteTransport {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;
    // An empty pause function sleeps on current_clock().
    FaultyTransport(std::shared_ptr<ByteTransport> inner, const FaultRates& rates, std::uint64_t seed, Pause pause = {});
    bool write_byte(std::uint8_t byte) override;
    int read_byte(std::chrono::milliseconds timeout) override;
    void purge_input() override;
    void flush() override { inner_->flush(); }
    FaultCounts counts() const { return counts_; }

private:
    // Events of one kind at one rate: how many units pass before the next one.
    class Gaps {
    public:
        Gaps(double rate, std::mt19937_64& random);
        bool next(std::mt19937_64& random);   // one unit passes; true: it is hit
    private:
        std::geometric_distribution<long> gap_;
        long left_ = -1;   // -1: never
    };
    struct Direction {
        explicit Direction(const FaultRates& rates, std::uint64_t seed);
        std::mt19937_64 random;
        Gaps flips, drops, duplicates, delays, lates;
    };
    std::uint8_t flipped(Direction& d, std::uint8_t byte);
    // The next byte from the line, or -1 when none came within the time-out.
    int next_arriving(std::chrono::milliseconds timeout);

    std::shared_ptr<ByteTransport> inner_;
    FaultRates rates_;
    Pause pause_;
    Direction out_, in_;
    int pending_ = -1;   // a duplicated byte that the next read gives again
    int late_byte_ = -1;   // a late byte still on its way, and the pause left before it
    std::chrono::milliseconds late_left_{0};
    FaultCounts counts_;
};
