// connecting_panel.h - a panel that connects in, for the tests of the listen mode: it connects
// to 127.0.0.1:port, sends its identifier (whole or a byte at a time), reads the 8-byte
// challenge, and sends the right answer, a wrong one, none, or closes after the identifier; it
// records every byte it receives. After exactly "OK\n" it plays the panel on the same socket
// (PanelEmulator, enciphered S-frames under `key`). Its own thread; joined when destroyed.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "support/bridge_service_emulator.h"
#include "support/panel_emulator.h"
#include "support/tcp_peer_io.h"

struct ConnectingPanelScript {
    std::string identifier = "0102030405060708";
    std::size_t identifier_bytes = 16;   // fewer: that many, then silence
    bool trickle = false;
    enum class Answer { right, wrong, none, close_after_identifier } answer = Answer::right;
    std::uint64_t constant = golden_handshake_constant;
    LinkKey key{};
    EmulatorFault fault = EmulatorFault::none;   // of the panel once it plays
    // How long it waits for each step of the program.
    std::chrono::milliseconds patience{10000};
};

class ConnectingPanel {
public:
    ConnectingPanel(int port, ConnectingPanelScript script = {});
    ~ConnectingPanel();
    ConnectingPanel(const ConnectingPanel&) = delete;
    ConnectingPanel& operator=(const ConnectingPanel&) = delete;

    enum class Outcome {
        running,
        refused,    // the connect failed
        linked,     // "OK\n" came; the panel plays
        closed,     // the program closed the connection
        gave_up,    // no verdict within its patience, or it sent nothing more by its script
    };
    // Waits (real time, bounded) until the handshake part has ended.
    Outcome wait_outcome(std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    Outcome outcome() const;
    PeerBytes received() const;   // everything before the panel took over
    PanelEmulator* panel() const;
    // Closes its end (a panel that leaves).
    void hang_up();
    // The program has closed the connection (looked at without reading).
    bool program_hung_up() const;

private:
    void run(int port);
    void set_outcome(Outcome outcome);

    ConnectingPanelScript script_;
    int fd_ = -1;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    Outcome outcome_ = Outcome::running;
    PeerBytes received_;
    std::unique_ptr<PanelEmulator> panel_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
