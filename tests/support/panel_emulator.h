// panel_emulator.h - a panel for tests: a thread that plays the panel over a ByteTransport, in
// plain link blocks (cable), enciphered blocks (direct LAN) or enciphered S-frames (bridge,
// server). Its framing is written from the wire format here, not borrowed from source/link, so
// a fault there is not mirrored. It answers cmd_identify with its identity, cmd_status with an
// 1100-byte frame of zeros and cmd_restart_panel with status word 1 (then, if set, a quiet time),
// records every request and any code it does not know, and has named fault modes.
// Its own thread; the accessors are thread-safe. Joined when it is destroyed.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/byte_transport.h"
#include "link/link_state.h"
#include "support/fake_panel_link.h"

enum class EmulatorFraming { plain_blocks, enciphered_blocks, enciphered_frames };

enum class EmulatorFault {
    none,
    silent,         // reads everything, answers nothing, never asks with 'C'
    garbled,        // replies with a bad CRC, and cancels after four NAKs as a sender does
    dropped_link,   // closes its end (through the close function it was given)
};

struct EmulatorSettings {
    EmulatorFraming framing = EmulatorFraming::plain_blocks;
    LinkKey key{};                                        // the TCP/IP key of enciphered framings
    std::array<std::uint8_t, 12> identity = default_identity_reply;
    std::chrono::milliseconds quiet_after_restart{0};
    std::function<void()> close_end;                      // how dropped_link closes the line
};

class PanelEmulator {
public:
    PanelEmulator(std::shared_ptr<ByteTransport> end, EmulatorSettings settings);
    ~PanelEmulator();
    PanelEmulator(const PanelEmulator&) = delete;
    PanelEmulator& operator=(const PanelEmulator&) = delete;

    void set_fault(EmulatorFault fault) { fault_ = fault; }
    void stop();

    struct Request {
        std::uint32_t tick;              // current_clock() when it was complete
        std::vector<std::uint8_t> wire;  // every byte from the first header to EOT (frame: 'S' to CRC)
        std::vector<std::uint8_t> data;  // the message as stored, padding included, deciphered
    };
    std::vector<Request> requests() const;
    std::vector<std::uint8_t> codes() const;             // data[0] of each request
    std::size_t count_of(std::uint8_t code) const;
    std::vector<std::uint8_t> unexpected_codes() const;
    // Waits (real time, bounded) until `done` holds for the requests so far.
    bool wait_until(const std::function<bool(const std::vector<std::uint8_t>& codes)>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    void run();
    bool receive_request(Request& request);
    bool receive_blocks(Request& request);
    bool receive_frame(Request& request);
    void answer(std::uint8_t code);
    void send_message(std::vector<std::uint8_t> message);
    void send_blocks(const std::vector<std::uint8_t>& message);
    void send_frame(const std::vector<std::uint8_t>& message);
    bool await_c(std::chrono::milliseconds limit);
    int read(std::chrono::milliseconds timeout);
    void write(std::uint8_t byte);
    void keep_quiet(std::chrono::milliseconds duration);
    bool serving_stopped() const;

    std::shared_ptr<ByteTransport> end_;
    EmulatorSettings settings_;
    std::atomic<EmulatorFault> fault_{EmulatorFault::none};
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    mutable std::condition_variable arrived_;
    std::vector<Request> requests_;
    std::vector<std::uint8_t> unexpected_;
    std::thread thread_;
};
