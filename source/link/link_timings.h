// link_timings.h - every wait, try count and limit of the serial port and the panel link, in one
// place with the panel's values. Tests count tries and virtual milliseconds against these names.
// Constants only; any thread.
#pragma once
#include <chrono>
#include <cstddef>

struct LinkTimings {
    // Reads of the block and frame routines.
    std::chrono::milliseconds start_read{400};     // a start byte, a block header, the answer to EOT
    std::chrono::milliseconds byte_read{200};      // a block byte, the answer to a block, a second CAN
    std::chrono::milliseconds frame_read{2000};    // every read of the S-frame routines

    // Block sender and receiver.
    int start_tries = 16;          // reads for 'C' or NAK before the sender gives up
    int block_sends = 4;           // sends of one block before the sender gives up
    int end_sends = 10;            // EOTs before the sender gives up
    int header_tries = 16;         // reads for a block header before the receiver gives up
    int repeat_budget_start = 4;   // repeats tolerated before the first block is stored
    int repeat_budget_stored = 5;  // set again after each newly stored block
    int cancel_bytes = 3;          // CANs sent when a side gives up
    // Before a NAK on the cable the receiver drops input until a byte_read passes in silence,
    // but never more than this: the longest block on the wire (header, number, complement,
    // 1024 data bytes, CRC). A sender that waits for its answer has less than that left of a
    // late block, so only a peer that never pauses reaches the bound, and it is NAKed then.
    std::size_t reject_drain_bytes = 3 + 1024 + 2;

    // S-frames.
    int frame_start_tries = 4;     // reads for the receiver's 'C' in the frame sender
    int wakeups = 4;               // requests of the frame receiver before it gives up
    int wakeup_requests = 64;      // 'C' bytes in one request
    int frame_timeouts = 8;        // data-byte time-outs tolerated in one frame
    std::size_t frame_pacing_bytes = 256;          // the sender pauses after each such run of data
    std::chrono::milliseconds frame_pause{500};    // that pause, and the one after the CRC

    // Polling of the serial port.
    std::chrono::milliseconds com_poll_pause{1};   // between empty polls of com_read_byte
    std::chrono::milliseconds read_poll_pause{5};  // between empty polls of read_bytes_with_timeout

    // The port's own time-outs, set by TCommPort::Open.
    std::chrono::milliseconds read_interval{250};          // longest gap between two bytes of a read
    std::chrono::milliseconds read_total_per_byte{100};    // a read of n bytes waits n times this ...
    std::chrono::milliseconds read_total_constant{15};     // ... plus this
    std::chrono::milliseconds write_total_per_byte{2};     // a write of n bytes waits n times this ...
    std::chrono::milliseconds write_total_constant{250};   // ... plus this
};

inline constexpr LinkTimings link_timings{};
