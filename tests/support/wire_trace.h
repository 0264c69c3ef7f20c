// wire_trace.h - the bytes of one line in both directions with the moment each one arrived at
// its far end (steady clock), for measurements that ask when an exchange started and ended. A
// trace records only while it is on. Thread-safe: the two directions record from their own
// threads, a reader takes a copy.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

enum class LineDirection : std::uint8_t {
    to_peer,      // from the program to the emulated panel or device
    to_program,   // from the emulated peer to the program
};

struct WireEvent {
    std::chrono::steady_clock::time_point at;   // when the byte was whole at the far end
    LineDirection direction;
    std::uint8_t byte;
};

class WireTrace {
public:
    void start();   // forgets what was recorded and records from now on
    void stop();
    void record(LineDirection direction, std::uint8_t byte, std::chrono::steady_clock::time_point at);
    // In the order of their arrival times (a line records a byte before it is whole).
    std::vector<WireEvent> events() const;
    // Bytes recorded in one direction since the last start.
    std::size_t count(LineDirection direction) const;

private:
    mutable std::mutex lock_;
    bool on_ = false;
    std::vector<WireEvent> events_;
    std::size_t counts_[2] = {0, 0};
};
