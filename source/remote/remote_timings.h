// remote_timings.h - every time-out, pause and limit of the TCP links of the remote modes, with
// their shipped values. Tests shrink them. The bridge objects copy them when they are made.
#pragma once
#include <chrono>
#include <cstddef>

struct RemoteTimings {
    std::chrono::milliseconds connect_timeout{4000};        // the client's connect, all addresses
    std::chrono::milliseconds client_read_timeout{4000};    // the handshake and the link after it
    std::chrono::milliseconds server_read_timeout{4000};    // an accepted connection, likewise
    std::chrono::milliseconds failed_handshake_pause{2000}; // nothing listens after a refused peer
    std::size_t reply_line_cap = 256;                        // the verdict line, its LF included
    // An accepted connection that passed is checked this often for the peer's hang-up.
    std::chrono::milliseconds hang_up_check{100};

    // The remote-link thread.
    std::chrono::milliseconds sms_wait_step{1000};          // bridge mode: the user sends the SMS
    int sms_wait_steps = 9;                                  // +1 progress before each
    int attempts = 20;
    std::chrono::milliseconds attempt_pause{2000};          // after a failed attempt, +5 progress
    int attempt_progress = 5;
    std::chrono::milliseconds last_attempt_pause{2000};     // after the last one, with the error beep
    std::chrono::milliseconds linked_pause{100};            // after the link is up
    // The button's close of a link: before and after the task's stop.
    std::chrono::milliseconds close_wait_before_stop{100};
    std::chrono::milliseconds close_wait_after_stop{1000};

    // LAN discovery.
    std::chrono::milliseconds discovery_wait{5000};         // for the panel's datagram
    std::chrono::milliseconds found_wait{4000};             // after a panel was found
    std::chrono::milliseconds discovery_slice{50};          // window messages between the polls
    std::size_t largest_datagram = 1500;                     // bytes taken of the answer
};

// The program's timings; window thread only.
RemoteTimings& remote_timings();
