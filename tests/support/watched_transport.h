// watched_transport.h - a ByteTransport around another that counts the reads begun on it, so that
// a test can start a peer only once this side is waiting for it (a purge on this side can then no
// longer drop the peer's first bytes). The calls are those of the transport inside. Thread-safe.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include "link/byte_transport.h"

class WatchedTransport final : public ByteTransport {
public:
    explicit WatchedTransport(std::shared_ptr<ByteTransport> inner) : inner_(std::move(inner)) {}

    bool write_byte(std::uint8_t byte) override { return inner_->write_byte(byte); }
    int read_byte(std::chrono::milliseconds timeout) override
    {
        {
            std::lock_guard l(lock_);
            ++reads_;
        }
        changed_.notify_all();
        return inner_->read_byte(timeout);
    }
    void purge_input() override { inner_->purge_input(); }
    void flush() override { inner_->flush(); }
    void shut_down() override { inner_->shut_down(); }

    std::size_t reads_begun() const
    {
        std::lock_guard l(lock_);
        return reads_;
    }
    // True once more than `count` reads have begun; false when `limit` real time passed first.
    bool wait_for_reads_beyond(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        std::unique_lock l(lock_);
        return changed_.wait_for(l, limit, [&] { return reads_ > count; });
    }

private:
    std::shared_ptr<ByteTransport> inner_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::size_t reads_ = 0;
};
