// byte_pipe.h - two connected in-memory ByteLink ends, safe across threads. A read returns within
// its bound (5 ms unless set) with what has arrived. Optional pacing at a baud rate: a write then
// takes the bytes' time on the line (10 bits a byte) before they arrive. Optionally the two ends
// run in the pipe's own virtual time instead, each thread on the clock of its end.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "updater/core/byte_link.h"
#include "updater/core/updater_clock.h"

struct BytePipeOptions {
    std::chrono::milliseconds read_bound = link_read_bound;   // 0: reads never wait
    std::uint32_t pace_baud = 0;                              // 0: no pacing; real time only
    // A read that finds nothing and a sleep on an end's clock wait in virtual time, and the time
    // jumps on to the earliest of those waits only while neither end is busy; a write makes a
    // reading end busy at once. So an answer is always in before the asking end's time-out has
    // passed, whatever the load. A closed end reads nothing at once and holds no time back.
    bool virtual_time = false;
};

class BytePipeEnd final : public ByteLink {
public:
    struct Shared;
    BytePipeEnd(std::shared_ptr<Shared> shared, int side);

    LinkOpenResult Open(const std::string& device, std::uint32_t baud_rate) override;
    void Close() override;
    bool IsOpen() const override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    std::uint64_t bytes_written() const;   // by this end since the pipe was made
    std::size_t available() const;         // bytes waiting for this end's reads

private:
    std::shared_ptr<Shared> shared_;
    int side_;
};

struct BytePipe {
    std::unique_ptr<BytePipeEnd> host;     // open from the start
    std::unique_ptr<BytePipeEnd> device;   // open from the start
    // In virtual time the clock of the thread on each end (its sleeps are that end's waits);
    // otherwise null.
    std::unique_ptr<UpdaterClock> host_clock;
    std::unique_ptr<UpdaterClock> device_clock;
};

BytePipe make_byte_pipe(BytePipeOptions options = {});
