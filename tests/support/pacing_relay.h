// pacing_relay.h - a serial line of a given rate between the program's pseudo-terminal and an
// emulated peer. A pseudo-terminal has no baud rate, so the relay gives each byte its time on the
// wire by the steady clock: a byte is whole at the far end one byte-time after the line became
// free for it, in each direction on its own (full duplex), and the peer sees it only then.
// The peer talks to the relay through panel_end() (a ByteTransport for the panel emulator) or
// device_link() (a ByteLink for the emulated bootloader). Two threads of its own move the bytes
// between the master descriptor and the queues; the peer's calls are thread-safe. Joined when
// destroyed; the descriptor is the caller's.
#pragma once
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "link/byte_transport.h"
#include "support/wire_trace.h"
#include "updater/core/byte_link.h"

// 115200 baud with a start bit, 8 data bits and a stop bit.
inline constexpr double line_bytes_per_second = 11520.0;

class PacingRelay {
public:
    PacingRelay(int master, double bytes_per_second = line_bytes_per_second);
    ~PacingRelay();
    PacingRelay(const PacingRelay&) = delete;
    PacingRelay& operator=(const PacingRelay&) = delete;

    std::shared_ptr<ByteTransport> panel_end();
    ByteLink& device_link();

    // Every byte with the moment it is whole at its far end, while the trace is on.
    WireTrace& trace() { return trace_; }
    std::chrono::nanoseconds byte_time() const { return byte_time_; }

    // The peer's side; see PanelEnd and DeviceLink in the source.
    int peer_read(std::chrono::microseconds timeout);   // one byte that has arrived, or -1
    std::size_t peer_read_some(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout);
    void peer_write(std::span<const std::uint8_t> bytes);
    void peer_purge();   // drops what has arrived; bytes still on the wire come later

private:
    using SteadyClock = std::chrono::steady_clock;
    struct Timed {
        SteadyClock::time_point at;
        std::uint8_t byte;
    };
    struct Direction {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<Timed> queue;
        SteadyClock::time_point line_free{};   // when the last queued byte is whole
    };

    void enqueue(Direction& d, LineDirection direction, std::span<const std::uint8_t> bytes);
    void carry_to_peer();      // thread: the master's bytes onto the wire towards the peer
    void carry_to_program();   // thread: the peer's bytes into the master at their time

    const int master_;
    const std::chrono::nanoseconds byte_time_;
    WireTrace trace_;
    Direction to_peer_;
    Direction to_program_;
    std::atomic<bool> stopping_{false};
    std::shared_ptr<ByteTransport> panel_end_;
    std::unique_ptr<ByteLink> device_link_;
    std::thread reader_;
    std::thread writer_;
};
