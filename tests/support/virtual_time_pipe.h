// virtual_time_pipe.h - two connected ByteTransport ends for the two sides of a link on two
// threads, in the FakeClock's virtual time. Time moves only while both ends wait (for a byte or
// in a pause), and then straight to the earlier of their deadlines, so a silent or slow peer
// costs no real time and the outcome does not depend on where the scheduler stops a thread:
// - what one end does between two waits takes no time; a read whose time is up still takes a
//   byte that the busy peer writes before it waits, and gives -1 once the peer waits;
// - a wait that a jump ends gives -1 (or ends the pause), even if a byte comes before it wakes;
// - a purge drops what has come and what the busy peer still writes before it waits, except
//   what it writes after taking a byte sent behind the purge.
// After close() every read gives -1 at once, writes fail and a pause moves the clock at once.
// Thread-safe; one thread per end.
#pragma once
#include <chrono>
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
    // A wait of `duration` on this end that takes no byte: its end counts among the deadlines of
    // the jump, and bytes that come meanwhile stay for the next read.
    void pause(std::chrono::milliseconds duration);
    void close();   // both ends

private:
    enum class Wait { none, read, pause };
    struct End {
        std::deque<std::uint8_t> queue;   // bytes for this end
        std::uint64_t written = 0;        // bytes ever queued for it, dropped ones not counted
        std::uint64_t taken = 0;          // bytes it took or purged
        Wait wait = Wait::none;
        std::uint32_t deadline = 0;
        bool expired = false;             // a jump reached its deadline; it has not woken yet
        // Set by its purge while the peer was busy: the peer's bytes are dropped until it waits
        // or takes byte number `purged_at` or a later one of this end's.
        bool dropping = false;
        std::uint64_t purged_at = 0;
    };
    struct Channel {
        explicit Channel(FakeClock& c) : clock(c) {}
        FakeClock& clock;
        std::mutex lock;
        std::condition_variable changed;
        End ends[2];
        bool closed = false;
    };
    VirtualTimePipe(std::shared_ptr<Channel> channel, int side) : channel_(std::move(channel)), side_(side) {}
    // Waits on this end until a byte (for a read), the deadline or close; the lock is held.
    // True when a byte is there to take.
    bool wait_on_channel(std::unique_lock<std::mutex>& guard, Wait kind, std::uint32_t deadline);
    void jump_if_both_wait();
    void start_waiting(Wait kind, std::uint32_t deadline);

    std::shared_ptr<Channel> channel_;
    int side_;
};
