#include "support/byte_pipe.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

enum class EndState { busy, reading, sleeping };

} // namespace

struct BytePipeEnd::Shared {
    BytePipeOptions options;
    std::mutex lock;
    std::condition_variable arrived;   // bytes came, an end closed, or the virtual time moved
    std::array<std::deque<std::uint8_t>, 2> inbound;   // inbound[side]: bytes for that side
    std::array<bool, 2> open{true, true};
    std::array<std::uint64_t, 2> written{0, 0};

    // Virtual time, under the lock.
    std::uint32_t now = 1000;
    std::array<EndState, 2> state{EndState::busy, EndState::busy};
    std::array<std::uint32_t, 2> until{0, 0};   // the end of a reading or sleeping end's wait

    bool reached(std::uint32_t tick) const { return !tick_passed(tick, now); }

    // While no open end is busy and no wait is due, the time jumps to the earliest wait's end.
    void advance_if_idle()
    {
        std::optional<std::uint32_t> next;
        for (int side = 0; side < 2; ++side) {
            if (state[side] == EndState::busy) {
                if (open[side]) return;
                continue;
            }
            if (reached(until[side])) return;   // woken, not yet running
            if (!next || tick_passed(*next, until[side])) next = until[side];
        }
        if (!next) return;
        now = *next;
        arrived.notify_all();
    }

    // One end's wait in virtual time: until `done` holds or the wait's end is reached.
    template <class Done>
    void wait_as(int side, EndState waiting, std::uint32_t end, std::unique_lock<std::mutex>& held, Done done)
    {
        state[side] = waiting;
        until[side] = end;
        advance_if_idle();
        arrived.wait(held, [&] { return done() || reached(end); });
        state[side] = EndState::busy;
    }
};

namespace {

class BytePipeClock final : public UpdaterClock {
public:
    BytePipeClock(std::shared_ptr<BytePipeEnd::Shared> shared, int side) : shared_(std::move(shared)), side_(side) {}

    std::uint32_t now_ms() override
    {
        std::lock_guard lock(shared_->lock);
        return shared_->now;
    }
    void sleep(std::chrono::milliseconds duration) override
    {
        std::unique_lock lock(shared_->lock);
        const std::uint32_t end = shared_->now + static_cast<std::uint32_t>(std::max<std::int64_t>(duration.count(), 0));
        shared_->wait_as(side_, EndState::sleeping, end, lock, [] { return false; });
    }

private:
    std::shared_ptr<BytePipeEnd::Shared> shared_;
    int side_;
};

} // namespace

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
    if (shared_->options.virtual_time)
        shared_->advance_if_idle();
    shared_->arrived.notify_all();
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
    const auto arrived = [&] { return !queue.empty(); };
    if (!shared_->options.virtual_time) {
        shared_->arrived.wait_for(lock, shared_->options.read_bound, arrived);
    } else if (shared_->open[side_] && queue.empty()) {
        const std::uint32_t end = shared_->now + static_cast<std::uint32_t>(shared_->options.read_bound.count());
        shared_->wait_as(side_, EndState::reading, end, lock, arrived);
    }
    if (!shared_->open[side_])
        return 0;
    const std::size_t count = std::min(buffer.size(), queue.size());
    std::copy_n(queue.begin(), count, buffer.begin());
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

void BytePipeEnd::Write(std::span<const std::uint8_t> bytes)
{
    if (shared_->options.pace_baud > 0 && !shared_->options.virtual_time)
        std::this_thread::sleep_for(std::chrono::microseconds(bytes.size() * 10'000'000ull / shared_->options.pace_baud));
    std::lock_guard lock(shared_->lock);
    if (!shared_->open[side_])
        return;
    const int other = 1 - side_;
    auto& queue = shared_->inbound[other];
    queue.insert(queue.end(), bytes.begin(), bytes.end());
    shared_->written[side_] += bytes.size();
    // The reading end has bytes now: it counts as busy until it waits again, even before it wakes.
    if (!bytes.empty() && shared_->state[other] == EndState::reading)
        shared_->state[other] = EndState::busy;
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
    BytePipe pipe{std::make_unique<BytePipeEnd>(shared, 0), std::make_unique<BytePipeEnd>(shared, 1), nullptr, nullptr};
    if (options.virtual_time) {
        pipe.host_clock = std::make_unique<BytePipeClock>(shared, 0);
        pipe.device_clock = std::make_unique<BytePipeClock>(shared, 1);
    }
    return pipe;
}

std::size_t BytePipeEnd::available() const
{
    std::lock_guard lock(shared_->lock);
    return shared_->inbound[side_].size();
}
