// bridge_service_emulator.h - the bridge service (or the panel's internet module) for tests:
// listens on 127.0.0.1 on a port of its own and plays the service side of the bridge handshake
// by a script per connection, in the order the connections arrive. It checks the client's
// answer with its own computation from crypt_buffer_ex, records every byte received before the
// verdict, and after a verdict that is exactly "OK" plays the panel on the same socket
// (PanelEmulator: S-frames in bridge mode, enciphered blocks in LAN-module mode).
// A full-backlog mode fills the listen queue and accepts nothing, so a connect hangs.
// One thread per connection; everything is joined when it is destroyed. Thread-safe.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/panel_emulator.h"
#include "support/tcp_peer_io.h"

inline constexpr std::uint64_t golden_handshake_constant = 0x0123456789ABCDEFull;

// Holds a verdict until the test releases it: the attempt then waits on the service's side.
class VerdictHold {
public:
    void release();
    bool holding() const;   // a connection waits on it now
    // Waits until released or `stopping`; marks the hold as taken meanwhile.
    void wait(const std::atomic<bool>& stopping);

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool released_ = false;
    bool holding_ = false;
};

struct BridgeScript {
    PeerBytes challenge = {1, 2, 3, 4, 5, 6, 7, 8};
    std::chrono::milliseconds challenge_delay{0};   // after the identifier, before the challenge
    std::size_t challenge_bytes = 8;                // how many of them are sent
    bool close_after_challenge = false;             // close right after those bytes
    bool trickle = false;                           // challenge and verdict one byte at a time
    std::optional<std::size_t> close_after_received;   // close once this many bytes came in
    bool silent = false;                            // reads, never sends anything
    std::string verdict = "OK\n";
    bool close_after_verdict = false;
    std::shared_ptr<VerdictHold> hold;              // the verdict waits for its release
    // The panel behind an "OK": S-frames (bridge) or enciphered blocks (LAN module).
    EmulatorFraming framing = EmulatorFraming::enciphered_frames;
    LinkKey key{};
    EmulatorFault fault = EmulatorFault::none;
};

class BridgeServiceEmulator {
public:
    explicit BridgeServiceEmulator(std::uint64_t constant = golden_handshake_constant, bool full_backlog = false);
    ~BridgeServiceEmulator();
    BridgeServiceEmulator(const BridgeServiceEmulator&) = delete;
    BridgeServiceEmulator& operator=(const BridgeServiceEmulator&) = delete;

    int port() const { return port_; }
    // The script of the next connection not yet scripted; later ones use the default.
    void script_next(BridgeScript script);
    void set_default_script(BridgeScript script);

    struct Connection {
        PeerBytes received;               // before the verdict (the panel's requests are the panel's)
        std::optional<bool> answer_right; // the 16 bytes after the challenge were the right answer
        bool linked = false;              // the panel plays on it
    };
    int connections() const;
    std::vector<Connection> connection_records() const;
    // Waits (real time, bounded) until so many connections arrived / the i-th has its verdict sent
    // or ended.
    bool wait_connections(int count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    bool wait_handled(int index, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // The panel of the i-th connection, once it is linked; null before.
    PanelEmulator* panel(int index) const;
    // The i-th connection's peer (the program) has hung up.
    bool client_hung_up(int index) const;
    // Closes the i-th connection from the service's side.
    void close_connection(int index);

private:
    struct Slot {
        int fd = -1;
        Connection record;
        bool handled = false;
        std::unique_ptr<PanelEmulator> panel;
        std::thread thread;
    };

    void accept_loop();
    void serve(Slot& slot, BridgeScript script);

    const std::uint64_t constant_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;   // connections of the full backlog, never accepted
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::deque<BridgeScript> scripts_;
    BridgeScript default_script_;
    std::deque<Slot> slots_;     // stable addresses
    std::thread accept_thread_;
};

// The right answer to a challenge for an identifier, computed here from the cipher.
PeerBytes expected_bridge_answer(const PeerBytes& identifier, const PeerBytes& challenge, std::uint64_t constant);
