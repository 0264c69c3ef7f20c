// pacing_relay.cpp - the two directions of the paced line. A byte's arrival time is fixed when it
// enters the line (the line is free, or the byte before it is whole), so a thread that wakes late
// delays a byte but never lets the line run faster than its rate.
#include "support/pacing_relay.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The relay's threads wake at a byte's time, not up to 50 us after it.
void precise_wakeups() { prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

// It is also the longest the writer waits for room on a full master before it rechecks stopping_.
constexpr std::chrono::milliseconds stop_poll{5};   // how soon the reader notices a stop

// Presents the peer side byte by byte: writes enter the paced line toward the program, and reads
// take only bytes whose arrival time has come. Because enqueue cannot fail, write_byte reports
// success, and flush has nothing to push.
class PanelEnd final : public ByteTransport {
public:
    explicit PanelEnd(PacingRelay& relay) : relay_(relay) {}
    bool write_byte(std::uint8_t byte) override
    {
        relay_.peer_write(std::span(&byte, 1));
        return true;
    }
    int read_byte(std::chrono::milliseconds timeout) override { return relay_.peer_read(timeout); }
    // Only bytes that have already arrived are dropped; bytes still on the line survive.
    void purge_input() override { relay_.peer_purge(); }
    void flush() override {}

private:
    PacingRelay& relay_;
};

// The same peer side as a ByteLink. Open always succeeds, and the link reports itself open at all
// times. Reads wait at most link_read_bound, even when a longer bound is asked.
class DeviceLink final : public ByteLink {
public:
    explicit DeviceLink(PacingRelay& relay) : relay_(relay) {}
    LinkOpenResult Open(const std::string&, std::uint32_t) override { return {LinkOpenStatus::opened, {}}; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    std::size_t Read(std::span<std::uint8_t> buffer) override { return relay_.peer_read_some(buffer, link_read_bound); }
    std::size_t ReadWithin(std::span<std::uint8_t> buffer, std::chrono::microseconds bound) override
    {
        return relay_.peer_read_some(buffer, std::min<std::chrono::microseconds>(bound, link_read_bound));
    }
    void Write(std::span<const std::uint8_t> bytes) override { relay_.peer_write(bytes); }

private:
    PacingRelay& relay_;
};

} // namespace

// byte_time_ is 1e9 / rate rounded to whole nanoseconds: at 9600 bytes/s, 104166.67 ns becomes
// 104167 ns.
PacingRelay::PacingRelay(int master, double bytes_per_second)
    : master_(master),
      byte_time_(std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / bytes_per_second + 0.5))),
      panel_end_(std::make_shared<PanelEnd>(*this)),
      device_link_(std::make_unique<DeviceLink>(*this)),
      reader_([this] { carry_to_peer(); }),
      writer_([this] { carry_to_program(); })
{
    // A full input queue of the program must not hold the writer past a stop.
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PacingRelay::~PacingRelay()
{
    // Each condition variable is notified under its lock, so a thread between its stopping_ check
    // and its wait cannot miss the wake-up.
    stopping_ = true;
    {
        std::lock_guard l(to_program_.lock);
        to_program_.changed.notify_all();
    }
    {
        std::lock_guard l(to_peer_.lock);
        to_peer_.changed.notify_all();
    }
    reader_.join();
    writer_.join();
}

std::shared_ptr<ByteTransport> PacingRelay::panel_end() { return panel_end_; }

ByteLink& PacingRelay::device_link() { return *device_link_; }

void PacingRelay::enqueue(Direction& d, LineDirection direction, std::span<const std::uint8_t> bytes)
{
    const auto now = SteadyClock::now();
    std::lock_guard l(d.lock);
    for (const std::uint8_t b : bytes) {
        // At 1 ms per byte, three bytes queued at 0 ms on an idle line arrive at 1, 2 and 3 ms; a
        // fourth queued at 10 ms arrives at 11 ms.
        const auto at = std::max(d.line_free, now) + byte_time_;
        d.line_free = at;
        d.queue.push_back({at, b});
        trace_.record(direction, b, at);
    }
    d.changed.notify_all();
}

int PacingRelay::peer_read(std::chrono::microseconds timeout)
{
    std::uint8_t byte = 0;
    // The result is the byte as 0..255, or -1 when nothing arrived within the timeout.
    return peer_read_some(std::span(&byte, 1), timeout) == 1 ? byte : -1;
}

std::size_t PacingRelay::peer_read_some(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout)
{
    const auto deadline = SteadyClock::now() + timeout;
    std::unique_lock l(to_peer_.lock);
    for (;;) {
        const auto now = SteadyClock::now();
        std::size_t taken = 0;
        while (taken < buffer.size() && !to_peer_.queue.empty() && to_peer_.queue.front().at <= now) {
            buffer[taken++] = to_peer_.queue.front().byte;
            to_peer_.queue.pop_front();
        }
        if (taken > 0) return taken;
        if (now >= deadline || stopping_) return 0;
        // It sleeps until the front byte is due or the deadline, whichever comes first; enqueue's
        // notify wakes it early for newly queued bytes.
        const auto wake = to_peer_.queue.empty() ? deadline : std::min(deadline, to_peer_.queue.front().at);
        to_peer_.changed.wait_until(l, wake);
    }
}

void PacingRelay::peer_write(std::span<const std::uint8_t> bytes) { enqueue(to_program_, LineDirection::to_program, bytes); }

void PacingRelay::peer_purge()
{
    const auto now = SteadyClock::now();
    std::lock_guard l(to_peer_.lock);
    while (!to_peer_.queue.empty() && to_peer_.queue.front().at <= now) to_peer_.queue.pop_front();
}

void PacingRelay::carry_to_peer()
{
    precise_wakeups();
    std::array<std::uint8_t, 4096> chunk;
    while (!stopping_) {
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(stop_poll.count()));
        // A timeout or a poll error only rechecks stopping_, so a stop is noticed within
        // stop_poll.
        if (ready <= 0) continue;
        if (!(p.revents & POLLIN)) {   // no slave open just now: nothing can come
            ::usleep(1000);
            continue;
        }
        const ssize_t n = ::read(master_, chunk.data(), chunk.size());
        if (n > 0)
            enqueue(to_peer_, LineDirection::to_peer, std::span(chunk).first(static_cast<std::size_t>(n)));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            ::usleep(1000);
    }
}

void PacingRelay::carry_to_program()
{
    precise_wakeups();
    std::array<std::uint8_t, 4096> due;
    std::unique_lock l(to_program_.lock);
    while (!stopping_) {
        if (to_program_.queue.empty()) {
            to_program_.changed.wait(l);
            continue;
        }
        const auto now = SteadyClock::now();
        if (to_program_.queue.front().at > now) {
            // It wakes at the byte's time, on new bytes or on a stop, and the loop rechecks all
            // three.
            to_program_.changed.wait_until(l, to_program_.queue.front().at);
            continue;
        }
        std::size_t count = 0;
        // At most 4096 bytes are taken, and only those already due, so later bytes keep their
        // spacing.
        while (count < due.size() && !to_program_.queue.empty() && to_program_.queue.front().at <= now) {
            due[count++] = to_program_.queue.front().byte;
            to_program_.queue.pop_front();
        }
        // The write runs unlocked, so a slow master never holds up enqueue on the peer side.
        l.unlock();
        std::size_t written = 0;
        while (written < count && !stopping_) {
            const ssize_t n = ::write(master_, due.data() + written, count - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;   // the line is gone: the bytes are lost
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(stop_poll.count()));
        }
        l.lock();
    }
}
