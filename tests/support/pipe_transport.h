// pipe_transport.h - two connected ends of an in-memory byte pipe, for tests that run the two
// sides of a link on two threads. A read waits up to its time-out (real time) for a byte. After
// one end is closed (or destroyed), the other end reads what was already sent and then -1 at
// once, and its writes fail. Thread-safe.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "link/byte_transport.h"

class PipeTransport final : public ByteTransport {
public:
    static std::pair<std::shared_ptr<PipeTransport>, std::shared_ptr<PipeTransport>> make_pair();
    ~PipeTransport() override;

    bool write_byte(std::uint8_t byte) override;
    int read_byte(std::chrono::milliseconds timeout) override;
    void purge_input() override;
    void flush() override {}
    void close();

private:
    struct Channel {
        std::mutex lock;
        std::condition_variable arrived;
        std::deque<std::uint8_t> queue[2];   // queue[i]: bytes for end i
        bool closed = false;
    };

    PipeTransport(std::shared_ptr<Channel> channel, int side) : channel_(std::move(channel)), side_(side) {}

    std::shared_ptr<Channel> channel_;
    int side_;
};
