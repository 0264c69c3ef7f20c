// virtual_time_pipe.h - two connected ByteTransport ends for the two sides of a link on two
// threads, in the FakeClock's virtual time: a read returns a waiting byte at once, and while both
// ends wait for a byte the clock jumps to the earlier of their time-outs, so a silent or slow
// peer costs no real time. A sleep on the FakeClock counts too. After close() every read gives
// -1 at once and writes fail. Thread-safe.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "link/byte_transport.h"
#include "support/fake_clock.h"

class VirtualTimePipe final : public ByteTransport {
public:
    static std::pair<std::shared_ptr<VirtualTimePipe>, std::shared_ptr<VirtualTimePipe>> make_pair(FakeClock& clock);
    bool write_byte(std::uint8_t byte) override;
    int read_byte(std::chrono::milliseconds timeout) override;
    void purge_input() override;
    void flush() override {}
    void close();   // both ends

private:
    struct Channel {
        explicit Channel(FakeClock& c) : clock(c) {}
        FakeClock& clock;
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::uint8_t> queue[2];   // queue[i]: bytes for end i
        bool waiting[2] = {false, false};
        std::uint32_t deadline[2] = {0, 0};
        bool closed = false;
    };
    VirtualTimePipe(std::shared_ptr<Channel> channel, int side) : channel_(std::move(channel)), side_(side) {}
    std::shared_ptr<Channel> channel_;
    int side_;
};
