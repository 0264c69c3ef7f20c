#include "support/byte_pipe.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct BytePipeEnd::Shared {
    BytePipeOptions options;
    std::mutex lock;
    std::condition_variable arrived;
    std::array<std::deque<std::uint8_t>, 2> inbound;   // inbound[side]: bytes for that side
    std::array<bool, 2> open{true, true};
    std::array<std::uint64_t, 2> written{0, 0};
};

BytePipeEnd::BytePipeEnd(std::shared_ptr<Shared> shared, int side) : shared_(std::move(shared)), side_(side) {}

LinkOpenResult BytePipeEnd::Open(const std::string&, std::uint32_t)
{
    std::lock_guard lock(shared_->lock);
    shared_->open[side_] = true;
    return {LinkOpenStatus::opened, {}};
}

void BytePipeEnd::Close()
{
    std::lock_guard lock(shared_->lock);
    shared_->open[side_] = false;
}

bool BytePipeEnd::IsOpen() const
{
    std::lock_guard lock(shared_->lock);
    return shared_->open[side_];
}

std::size_t BytePipeEnd::Read(std::span<std::uint8_t> buffer)
{
    std::unique_lock lock(shared_->lock);
    auto& queue = shared_->inbound[side_];
    shared_->arrived.wait_for(lock, shared_->options.read_bound, [&] { return !queue.empty(); });
    if (!shared_->open[side_])
        return 0;
    const std::size_t count = std::min(buffer.size(), queue.size());
    std::copy_n(queue.begin(), count, buffer.begin());
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

void BytePipeEnd::Write(std::span<const std::uint8_t> bytes)
{
    if (shared_->options.pace_baud > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(bytes.size() * 10'000'000ull / shared_->options.pace_baud));
    std::lock_guard lock(shared_->lock);
    if (!shared_->open[side_])
        return;
    auto& queue = shared_->inbound[1 - side_];
    queue.insert(queue.end(), bytes.begin(), bytes.end());
    shared_->written[side_] += bytes.size();
    shared_->arrived.notify_all();
}

std::uint64_t BytePipeEnd::bytes_written() const
{
    std::lock_guard lock(shared_->lock);
    return shared_->written[side_];
}

BytePipe make_byte_pipe(BytePipeOptions options)
{
    auto shared = std::make_shared<BytePipeEnd::Shared>();
    shared->options = options;
    return {std::make_unique<BytePipeEnd>(shared, 0), std::make_unique<BytePipeEnd>(shared, 1)};
}

std::size_t BytePipeEnd::available() const
{
    std::lock_guard lock(shared_->lock);
    return shared_->inbound[side_].size();
}
